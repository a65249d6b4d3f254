// TJValueList: counted and weak slots, index checks, and sorting of a snapshot.
#include "script/core/value_list.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string>

#include "base/list_sort.h"
#include "script/core/error_table.h"
#include "script/core/errors.h"

namespace kestrin::script {

// ---- ValueSlots ----

ValueSlots::ValueSlots(const ValueSlots& o) {
  reserve(o.size_);
  for (const Value& v : o) {
    new (data_ + size_) Value(v);
    ++size_;
  }
}

// Values are released from the last slot to the first before a heap buffer is freed; the in-place
// buffer is part of the object and is never freed.
ValueSlots::~ValueSlots() {
  while (size_ > 0) pop_back();
  if (OnHeap()) ::operator delete(data_);
}

void ValueSlots::reserve(size_t n) {
  if (n <= cap_) return;
  // Values are moved as plain bytes, so the old buffer is freed without running destructors and
  // every count moves with its slot. For example, a fifth push on the four in-place slots copies
  // four values into an eight-slot heap buffer.
  auto* fresh = static_cast<Value*>(::operator new(n * sizeof(Value)));
  if (size_ > 0) std::memcpy(static_cast<void*>(fresh), static_cast<const void*>(data_), size_ * sizeof(Value));
  if (OnHeap()) ::operator delete(data_);
  data_ = fresh;
  cap_ = static_cast<uint32_t>(n);
}

void ValueSlots::push_back(Value v) {
  if (size_ == cap_) reserve(size_t{cap_} * 2);
  new (data_ + size_) Value(std::move(v));
  ++size_;
}

void ValueSlots::insert(size_t at, Value v) {
  if (size_ == cap_) reserve(size_t{cap_} * 2);
  // Shifts the tail up by one slot as bytes; at == size_ moves nothing and appends.
  std::memmove(static_cast<void*>(data_ + at + 1), static_cast<const void*>(data_ + at), (size_ - at) * sizeof(Value));
  new (data_ + at) Value(std::move(v));
  ++size_;
}

void ValueSlots::erase(size_t at) {
  // The value is moved out first, so its payload is released only when the function returns, after
  // the tail has closed the gap and the list is consistent again.
  Value old(std::move(data_[at]));  // released once the slot is gone
  data_[at].~Value();
  std::memmove(static_cast<void*>(data_ + at), static_cast<const void*>(data_ + at + 1), (size_ - at - 1) * sizeof(Value));
  --size_;
}

void ValueSlots::resize(size_t n) {
  while (size_ > n) {
    Value old(std::move(back()));
    pop_back();
  }
  // Starting from cap 4, n = 5 reserves 8 slots and n = 20 reserves 20.
  if (n > cap_) reserve(std::max(n, size_t{cap_} * 2));  // growing one at a time stays linear
  for (; size_ < n; ++size_) new (data_ + size_) Value();
}

void ValueSlots::assign(std::vector<Value>&& values) {
  resize(values.size());
  // Each move assignment releases the slot's old value as it is replaced.
  for (size_t i = 0; i < values.size(); ++i) data_[i] = std::move(values[i]);
}

// ---- TJValueList ----

TJValueList::TJValueList(std::initializer_list<Value> values) {
  items_.reserve(values.size());
  for (const Value& v : values) items_.push_back(v);
}

TJValueList& TJValueList::operator=(const TJValueList& o) {
  if (this != &o) {
    // The source is copied whole before any slot is overwritten; weak slots stay weak and count
    // only their cells.
    std::vector<Value> copy(o.items_.begin(), o.items_.end());
    items_.assign(std::move(copy));
  }
  return *this;
}

void TJValueList::Reserve(int32_t count) {
  // Counts above 16,777,216 raise an error; zero or negative counts reserve nothing.
  if (count > kMaxListCount) RaiseError(ScriptError::ListTooLong);
  if (count > 0) items_.reserve(static_cast<size_t>(count));
}

Value TJValueList::Resolve(const Value& slot) {
  // Counted slots come back as they are; a weak slot becomes a counted object value, or undefined
  // when its object is dead or cleared.
  if (slot.raw_type() != vtInternalWeak) return slot;
  ConvertibleObject* o = slot.weak_target();
  return o ? Value::Object(o) : Value();
}

void TJValueList::CheckIndex(int32_t index, int32_t limit) const {
  // The limit is exclusive: Insert passes GetCount() + 1, so inserting at the end is allowed.
  if (index < 0 || index >= limit)
    RaiseError(ScriptError::ValueListIndex, {std::to_string(index)});
}

int32_t TJValueList::Add(const Value& v, bool inc_ref) {
  if (GetCount() >= kMaxListCount) RaiseError(ScriptError::ListTooLong);
  // Only a live object is stored weakly; every other kind is stored counted even without inc_ref.
  if (!inc_ref && v.type() == vtObject) items_.push_back(Value::WeakObject(v.object<ConvertibleObject>()));
  else items_.push_back(v);
  return GetCount() - 1;
}

void TJValueList::Insert(int32_t index, const Value& v) {
  CheckIndex(index, GetCount() + 1);
  if (GetCount() >= kMaxListCount) RaiseError(ScriptError::ListTooLong);
  items_.insert(static_cast<size_t>(index), v);
}

void TJValueList::Delete(int32_t index) {
  CheckIndex(index, GetCount());
  items_.erase(static_cast<size_t>(index));
}

void TJValueList::ClearItems() {
  while (!items_.empty()) {
    // Each value is released after its slot is gone, from the last to the first.
    Value old = std::move(items_.back());
    items_.pop_back();
  }
}

void TJValueList::SetCount(int32_t count) {
  // Growing pads with undefined: a count of 3 set to 5 adds two undefined items.
  if (count < 0) count = 0;
  if (count > kMaxListCount) RaiseError(ScriptError::ListTooLong);
  while (GetCount() > count) Delete(GetCount() - 1);
  items_.resize(static_cast<size_t>(count));
}

void TJValueList::Assign(const TJValueList* source) {
  Clear();
  if (!source || source == this) return;
  items_.reserve(source->items_.size());
  // Resolving weak slots means the new list counts every live object it copies.
  for (const Value& v : source->items_) items_.push_back(Resolve(v));
}

void TJValueList::Sort(const ValueCompare& compare, uint8_t sort_type) {
  if (items_.size() < 2) return;
  const auto cmp = [&compare](const Value& a, const Value& b) { return compare(a, b); };
  // Comparisons run against this copy, so a compare that changes the list cannot disturb the sort.
  std::vector<Value> snapshot(items_.begin(), items_.end());
  const bool weak = std::any_of(snapshot.begin(), snapshot.end(),
                                [](const Value& v) { return v.raw_type() == vtInternalWeak; });
  if (!weak) {
    // The values themselves are sorted: one copy of the list, whose slots are 16 bytes.
    SortByType(snapshot, sort_type, cmp);
    items_.assign(std::move(snapshot));
    return;
  }
  // Weak slots are compared as the objects they name but committed as weak slots: the
  // resolved values are sorted with their original positions.
  std::vector<int32_t> order(snapshot.size());
  std::vector<Value> resolved;
  resolved.reserve(snapshot.size());
  for (size_t i = 0; i < snapshot.size(); ++i) {
    order[i] = static_cast<int32_t>(i);
    resolved.push_back(Resolve(snapshot[i]));
  }
  // Positions are sorted by their resolved values. For [weak A, 3], if 3 sorts first, the order
  // becomes [1, 0] and the committed list is [3, weak A].
  SortByType(order, sort_type, [&](int32_t a, int32_t b) {
    return cmp(resolved[static_cast<size_t>(a)], resolved[static_cast<size_t>(b)]);
  });
  std::vector<Value> sorted;
  sorted.reserve(order.size());
  for (int32_t i : order) sorted.push_back(std::move(snapshot[static_cast<size_t>(i)]));
  items_.assign(std::move(sorted));
}

}  // namespace kestrin::script
