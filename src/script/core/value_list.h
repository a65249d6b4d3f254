// TJValueList: the ordered value list behind argument lists and arrays.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "script/core/value.h"

namespace kestrin::script {

// Longest list a script may make; beyond it a script error is raised.
inline constexpr int32_t kMaxListCount = 1 << 24;

// Sort algorithms of lists: 0 merge sort (stable), 1 quicksort, 2 insertion sort
// (stable); other non-zero values sort as quicksort.
using ValueCompare = std::function<int(const Value&, const Value&)>;

// The slots of a TJValueList: the first few in place, so that an argument list or a small
// array costs no allocation of its own; more move to the heap, growing geometrically. A
// value holds no pointer into itself, so slots are moved as plain bytes.
class ValueSlots {
public:
  static constexpr size_t kInPlace = 4;

  ValueSlots() = default;
  ValueSlots(const ValueSlots& o);
  ValueSlots& operator=(const ValueSlots&) = delete;
  ~ValueSlots();

  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  size_t capacity() const { return cap_; }
  Value* begin() { return data_; }
  Value* end() { return data_ + size_; }
  const Value* begin() const { return data_; }
  const Value* end() const { return data_ + size_; }
  Value& operator[](size_t i) { return data_[i]; }
  const Value& operator[](size_t i) const { return data_[i]; }
  Value& back() { return data_[size_ - 1]; }

  void reserve(size_t n);
  void push_back(Value v);
  void pop_back() { data_[--size_].~Value(); }
  void insert(size_t at, Value v);
  void erase(size_t at);
  // New slots are undefined; dropped ones go from the last to the first.
  void resize(size_t n);
  // Takes the values of `values` in their order, in place of the slots' own (a sort
  // commits its sorted copy this way, without a third buffer).
  void assign(std::vector<Value>&& values);

private:
  bool OnHeap() const { return data_ != InPlace(); }
  Value* InPlace() { return reinterpret_cast<Value*>(in_place_); }
  const Value* InPlace() const { return reinterpret_cast<const Value*>(in_place_); }

  Value* data_ = InPlace();
  uint32_t size_ = 0;
  uint32_t cap_ = kInPlace;
  alignas(Value) unsigned char in_place_[kInPlace * sizeof(Value)];
};

class TJValueList {
public:
  TJValueList() = default;
  TJValueList(std::initializer_list<Value> values);
  TJValueList(const TJValueList& o) : items_(o.items_) {}
  // Room for `count` items, so that adding up to that many moves none.
  void Reserve(int32_t count);
  TJValueList& operator=(const TJValueList& o);
  ~TJValueList() { Clear(); }

  // Appends a copy. Without inc_ref an object is held weakly: the slot reads undefined
  // once the object is gone, and does not keep it alive.
  int32_t Add(const Value& v, bool inc_ref = true);
  int32_t AddInteger(int32_t i) { return Add(Value::Integer(i)); }
  int32_t AddString(StrRef s) { return Add(Value::String(std::move(s))); }
  int32_t AddBool(bool b) { return Add(Value::Bool(b)); }
  int32_t AddObject(ConvertibleObject* obj, bool inc_ref) { return Add(Value::Object(obj), inc_ref); }
  // Index errors raise the script error "EIndexError".
  void Insert(int32_t index, const Value& v);
  // The copy is counted before the old value goes.
  void Put(int32_t index, const Value& v) { Put(index, Value(v)); }
  // The same taking the value; the old one is released when `v` goes, after the store.
  void Put(int32_t index, Value&& v) {
    if (static_cast<uint32_t>(index) >= items_.size()) CheckIndex(index, GetCount());
    items_[static_cast<size_t>(index)].Swap(v);
  }
  // Item `index`; an object held weakly reads as itself, or undefined once it is gone.
  Value GetValue(int32_t index) const {
    if (static_cast<uint32_t>(index) >= items_.size()) CheckIndex(index, GetCount());
    const Value& slot = items_[static_cast<size_t>(index)];
    return slot.raw_type() == vtInternalWeak ? Resolve(slot) : slot;
  }
  void GetValue(int32_t index, Value& out) const { out = GetValue(index); }
  void Delete(int32_t index);
  // Deletes from the last item to the first.
  void Clear() {
    if (!items_.empty()) ClearItems();
  }
  void SetCount(int32_t count);
  void Assign(const TJValueList* source);
  int32_t GetCount() const { return static_cast<int32_t>(items_.size()); }
  // Sorts a snapshot and commits it only when every comparison returned: a comparison
  // that throws or changes the list leaves the list as it was before the sort.
  void Sort(const ValueCompare& compare, uint8_t sort_type = 0);

private:
  void CheckIndex(int32_t index, int32_t limit) const;
  static Value Resolve(const Value& slot);
  void ClearItems();

  ValueSlots items_;
};

// Argument-count tests, safe on a nil list.
inline int ParamCount(const TJValueList* params) { return params ? params->GetCount() : 0; }
inline bool HasOneParam(const TJValueList* p) { return ParamCount(p) >= 1; }
inline bool HasTwoParams(const TJValueList* p) { return ParamCount(p) >= 2; }
inline bool HasThreeParams(const TJValueList* p) { return ParamCount(p) >= 3; }

}  // namespace kestrin::script
