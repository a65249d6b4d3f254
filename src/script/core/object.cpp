// TJObject: member lookup, class methods materialised on first read, the base script
// methods, native methods bound to objects, events, release, and the kind tests that ask
// an object's class.
#include "script/core/object.h"

#include <algorithm>

#include "script/core/engine_base.h"
#include "script/core/error_table.h"
#include "script/core/errors.h"
#include "script/core/hash_table.h"
#include "script/core/number_text.h"
#include "script/core/published.h"
#include "script/core/release_queue.h"
#include "script/core/stack_guard.h"
#include "script/core/value_list.h"

namespace kestrin::script {

namespace {

// Bounds how deep prototype lookups may nest on one thread. g_prototype_depth counts the lookups
// in progress.
constexpr int kMaxPrototypeDepth = 64;

thread_local int g_prototype_depth = 0;

Value NamesToArray(TJObject& self, const std::vector<StrRef>& names) {
  // Without an engine no array can be made, and the result is an empty value.
  if (!self.Engine()) return Value();
  TJValueList items;
  for (const StrRef& n : names) items.AddString(n);
  return self.Engine()->NewArray(items);
}

StrRef FirstArgText(TJValueList& params) {
  return ValueToString(params.GetValue(0));
}

// With no argument the answer is false. hasOwnProperty shares this method.
void MHasKey(TJObject& self, TJValueList& params, Value& result) {
  result = Value::Bool(params.GetCount() > 0 && self.HasKey(FirstArgText(params)));
}

void MRemoveKey(TJObject& self, TJValueList& params, Value& result) {
  result = Value::Bool(params.GetCount() > 0 && self.RemoveKey(FirstArgText(params)));
}

void MToString(TJObject& self, TJValueList& params, Value& result) {
  Value arg = params.GetCount() > 0 ? params.GetValue(0) : Value();
  // The first argument, when there is one, is passed on to ToString as a pointer; otherwise the
  // pointer is null.
  result = Value::String(self.ToString(params.GetCount() > 0 ? &arg : nullptr));
}

void MGetKeys(TJObject& self, TJValueList&, Value& result) {
  std::vector<StrRef> names;
  self.GetMemberNames(names, 0, 0);
  // The published names are appended after the sorted members, unsorted.
  if (PublishedProperties* p = self.Published()) p->ListNames(names, false);
  result = NamesToArray(self, names);
}

void MGetProperties(TJObject& self, TJValueList&, Value& result) {
  std::vector<StrRef> names;
  self.GetPropertyNames(names);
  result = NamesToArray(self, names);
}

void MGetMethods(TJObject& self, TJValueList&, Value& result) {
  std::vector<StrRef> names;
  self.GetMethodNames(names);
  result = NamesToArray(self, names);
}

void MValueOf(TJObject& self, TJValueList&, Value& result) { result = self.ValueOf(); }

void MGetEvents(TJObject& self, TJValueList&, Value& result) {
  std::vector<StrRef> names;
  self.GetEventNames(names);
  result = NamesToArray(self, names);
}

}  // namespace

// ---- release ----

void ReleaseObject(TJObject* obj) {
  // kRcQueued keeps an object from being queued twice. The deferred callback clears the flag and
  // deletes the object only if no reference was taken in the meantime. An object that was revived
  // is queued again when its count next falls to zero.
  if (obj->rc_flags & kRcQueued) return;
  obj->rc_flags |= kRcQueued;
  ReleaseLater(obj, [](RcHeader* h) {
    auto* o = static_cast<TJObject*>(h);
    o->rc_flags &= ~kRcQueued;
    if (o->refs == 0) delete o;  // not revived meanwhile
  });
}

void TJObject::Free() { ReleaseObject(this); }

// ---- native methods ----

Value MakeNativeFunction(StrRef name, NativeMethod fn, TJObject* self) {
  auto* f = new IJFunction;
  Value v = Value::Function(f);
  f->name = std::move(name);
  f->func_type = ftNative;
  f->native = fn;
  f->SetBoundObject(self);
  return v;
}

// The result is emptied first, so an unbound method or one with no native gives an empty value.
void CallNativeFunction(IJFunction& fn, TJValueList& params, Value& result) {
  result = Value();
  TJObject* self = fn.BoundObject();
  if (!self || !fn.native) return;
  // Holding a reference keeps the object alive even if the native drops the last other one.
  Value hold = Value::Object(self);  // the method's object lives through the call
  CheckStack();                      // natives may call back into scripts and natives
  fn.native(*self, params, result);
}

// ---- kind tests ----

static bool ObjectHasFlag(const Value& v, uint32_t flag) {
  // True when the class has any of the bits in flag, which is why ValueIsString can pass two
  // classes at once.
  TJObject* o = v.object();
  return o && (o->ClassFlags() & flag);
}

bool ValueIsNumberObject(const Value& v) { return ObjectHasFlag(v, kNumberObjectClass); }
bool ValueIsStringObject(const Value& v) { return ObjectHasFlag(v, kStringObjectClass); }
bool ValueIsRegExpObject(const Value& v) { return ObjectHasFlag(v, kRegExpObjectClass); }
bool ValueIsVCLObject(const Value& v) { return ObjectHasFlag(v, kVCLObjectClass); }

bool ValueIsNumber(const Value& v) {
  TJValueType t = v.type();
  return t == vtInteger || t == vtDouble || ValueIsNumberObject(v);
}

bool ValueIsString(const Value& v) {
  return v.type() == vtString || ObjectHasFlag(v, kStringObjectClass | kStringBufferClass);
}

bool ValueIsCollection(const Value& v) {
  TJObject* o = v.object();
  return o && o->IsCollection();
}

// Bools count as numeric. A string, or a string object, counts when its text parses as a float or
// an integer.
bool ValueIsNumeric(const Value& v) {
  TJValueType t = v.type();
  if (t == vtInteger || t == vtDouble || t == vtBool) return true;
  if (ValueIsString(v)) {
    StrRef s = ValueToString(v);
    if (ParseFloatText(s.view()) || ParseIntegerText(s.view())) return true;
  }
  return ValueIsNumberObject(v);
}

// ---- registry ----

void ObjectRegistry::Add(TJObject* obj) {
  // The registry is an intrusive doubly linked list with new objects at the head. An object that
  // is already registered somewhere, or dead, is skipped.
  if (obj->registry_ || obj->Dead()) return;
  obj->registry_ = this;
  obj->prev_ = nullptr;
  obj->next_ = head_;
  if (head_) head_->prev_ = obj;
  head_ = obj;
  ++count_;
}

// Assumes obj is linked into this registry; registry_ is not compared with this.
void ObjectRegistry::Remove(TJObject* obj) {
  if (obj->prev_) obj->prev_->next_ = obj->next_;
  else head_ = obj->next_;
  if (obj->next_) obj->next_->prev_ = obj->prev_;
  obj->prev_ = obj->next_ = nullptr;
  obj->registry_ = nullptr;
  --count_;
}

// ---- class tables ----

ClassInfo::ClassInfo(const ClassInfo* base, std::span<const MethodDef> methods) {
  // Starts from the base's methods. A same-named method replaces the base entry in place, and new
  // names are appended.
  if (base) methods_ = base->methods_;
  for (const MethodDef& m : methods) {
    auto it = std::find_if(methods_.begin(), methods_.end(), [&](auto& e) { return e.first == std::string_view(m.name); });
    if (it != methods_.end()) it->second = m.fn;
    else methods_.emplace_back(StrRef(m.name), m.fn);
  }
  // At most half the slots in use, so every probe ends soon at a free one.
  size_t size = 8;
  while (size < methods_.size() * 2) size *= 2;
  // Slot values hold the method index plus one, so 0 marks a free slot. For example, 9 methods
  // need at least 18 slots, so 8 doubles to 32.
  slots_.assign(size, 0);
  for (size_t i = 0; i < methods_.size(); ++i) {
    std::string_view n = methods_[i].first.view();
    size_t at = methods_[i].first.Hash() & (size - 1);  // the name's hash is kept from here on
    while (slots_[at]) at = (at + 1) & (size - 1);
    slots_[at] = static_cast<uint32_t>(i + 1);
    // Names longer than 63 bytes share bit 63, and first bytes share bits by their low six bits.
    length_bits_ |= uint64_t{1} << std::min<size_t>(n.size(), 63);
    if (!n.empty()) first_bits_ |= uint64_t{1} << (static_cast<unsigned char>(n[0]) & 63);
  }
}

// Most names asked are data members: a name whose length or first byte no method has is
// answered without hashing.
bool ClassInfo::MayHave(std::string_view name) const {
  // Can answer true for a name that has no method, but never false for one that has.
  if (!(length_bits_ & (uint64_t{1} << std::min<size_t>(name.size(), 63)))) return false;
  return name.empty() || (first_bits_ & (uint64_t{1} << (static_cast<unsigned char>(name[0]) & 63)));
}

NativeMethod ClassInfo::Lookup(std::string_view name, uint32_t hash) const {
  const int32_t at = LookupIndex(name, hash);
  return at < 0 ? nullptr : methods_[static_cast<size_t>(at)].second;
}

int32_t ClassInfo::LookupIndex(std::string_view name, uint32_t hash) const {
  const size_t mask = slots_.size() - 1;
  // Linear probing from the hash's slot up to the first free one. The stored hash is compared
  // before the text, and -1 means absent.
  for (size_t at = hash & mask; slots_[at]; at = (at + 1) & mask) {
    const uint32_t index = slots_[at] - 1;
    const StrRef& key = methods_[index].first;
    if (key.Hash() == hash && key.view() == name) return static_cast<int32_t>(index);
  }
  return -1;
}

NativeMethod ClassInfo::FindMethod(std::string_view name) const {
  return MayHave(name) ? Lookup(name, KeyHash(name)) : nullptr;
}

const ClassInfo& TJObject::BaseClass() {
  // Built once, on first use. Every class derived from it starts from these nine methods.
  static const ClassInfo info(nullptr, {{"hasKey", MHasKey}, {"hasOwnProperty", MHasKey},
      {"removeKey", MRemoveKey}, {"toString", MToString}, {"getKeys", MGetKeys},
      {"getProperties", MGetProperties}, {"getMethods", MGetMethods}, {"valueOf", MValueOf},
      {"getEvents", MGetEvents}});
  return info;
}

// ---- life ----

// One shared cell per thread for the default class name (counts are not atomic).
static const StrRef& DefaultClassName() {
  static thread_local const StrRef name("Object");
  return name;
}

// The engine is held only through a weak handle.
TJObject::TJObject(BaseEngine* engine) : class_name_(DefaultClassName()) {
  if (engine) engine_ = WeakPtr<BaseEngine>(engine->WeakHandle());
}

TJObject::~TJObject() {
  weak_.Kill();
  if (registry_) registry_->Remove(this);
  members_.Clear();
}

// The count never goes below zero. At zero the object is only queued for release, not deleted
// here.
uint32_t TJObject::DecRef() {
  if (refs > 0) --refs;
  uint32_t left = refs;
  if (left == 0) ReleaseObject(this);
  return left;
}

void TJObject::Kill() {
  // The object is marked dead before OnKill runs, and the members are cleared even when OnKill
  // throws.
  rc_flags |= kRcDead;
  weak_.Kill();
  try {
    OnKill();
  } catch (...) {
    // The clear frees every object whatever a class's teardown reports.
  }
  engine_.reset();  // a zombie may outlive its engine
  members_.Clear();
  events_.reset();
}

// ---- lookup ----

bool TJObject::FindOwnMember(const StrRef& name, Value& out) {
  // A removed entry is a marker that also hides the class method of the same name.
  if (PropertyMap::Entry* e = members_.Find(name)) {
    if (e->removed()) return false;
    out = e->value;
    return true;
  }
  if (HidesClassMethods()) return false;
  NativeMethod fn = Class().FindMethod(name);
  if (!fn) return false;
  // A class method is made into a function bound to this object on its first read. It is then
  // cached in members_, so later reads return that same value.
  out = MakeNativeFunction(name, fn, this);
  members_.Put(name, out);
  return true;
}

bool TJObject::LookupPrototype(const StrRef& name, Value& out) {
  BaseEngine* engine = Engine();
  // Prototype objects never look further. The depth cap stops long chains of prototypes, and
  // lookup also stops when an object is its own prototype.
  if ((ClassFlags() & kPrototypeClass) || !engine || g_prototype_depth >= kMaxPrototypeDepth) return false;
  TJObject* proto = engine->Prototype(class_name_);
  if (!proto || proto == this) return false;
  // The prototype is held for the call, and the depth counter is restored on both the normal and
  // the exception path.
  Ref<TJObject> hold(proto);
  ++g_prototype_depth;
  bool found = false;
  try {
    found = proto->GetValueImpl(name, out, nullptr);
  } catch (...) {
    --g_prototype_depth;
    throw;
  }
  --g_prototype_depth;
  return found;
}

bool TJObject::GetValueImpl(const StrRef& name, Value& out, const Value*) {
  if (Dead()) return false;
  // Lookup order: published properties, then own members and class methods, then the class's
  // prototype.
  if (PublishedProperties* p = Published())
    if (p->Get(name.view(), out)) return true;
  if (FindOwnMember(name, out)) return true;
  return LookupPrototype(name, out);
}

bool TJObject::SetValueImpl(const StrRef& name, const Value& v, const Value*) {
  if (Dead()) return true;  // a killed object takes nothing
  if (PublishedProperties* p = Published())
    if (p->Set(name.view(), v)) return true;
  // A live member is overwritten. A class method name that has no entry yet is stored as a member,
  // which overrides the method. A removed marker or an unknown name returns false, and SetValue
  // then puts the value itself.
  PropertyMap::Entry* e = members_.Find(name);
  if (e && !e->removed()) {
    e->value = v;
    return true;
  }
  if (!e && !HidesClassMethods() && Class().FindMethod(name)) {
    members_.Put(name, v);
    return true;
  }
  return false;
}

void TJObject::GetValue(const StrRef& name, bool array_style, Value& out, const Value* param) {
  out = Value();
  // Indexing reports KeyMissing and member access reports MemberMissing.
  if (!GetValueImpl(name, out, param)) RaiseError(array_style ? ScriptError::KeyMissing : ScriptError::MemberMissing, {name.view()});
}

Value TJObject::GetValue(const StrRef& name, bool array_style) {
  Value v;
  GetValue(name, array_style, v);
  return v;
}

void TJObject::SetValue(const StrRef& name, const Value& v, const Value* param) {
  if (SetValueImpl(name, v, param)) return;
  members_.Put(name, v);
}

bool TJObject::HasKey(const StrRef& name) {
  if (Dead()) return false;
  if (HasPublishedProp(name)) return true;
  if (PropertyMap::Entry* e = members_.Find(name)) return !e->removed();
  return !HidesClassMethods() && Class().FindMethod(name);
}

bool TJObject::RemoveKey(const StrRef& name) {
  if (Dead()) return false;
  // A class method cannot be erased, so a removed marker is written over it. The old value is
  // moved into dropped and released when dropped goes out of scope. A plain member is erased, and
  // removing an absent or already removed name returns false.
  bool class_method = !HidesClassMethods() && Class().FindMethod(name);
  PropertyMap::Entry* e = members_.Find(name);
  if (e && e->removed()) return false;
  if (!e && !class_method) return false;
  if (class_method) {
    PropertyMap::Entry& t = members_.FindOrAdd(name);
    Value dropped = std::move(t.value);
    t.MarkRemoved();
  } else {
    members_.Erase(name.view());
  }
  return true;
}

// Also drops removed markers, shows the class methods again and registers the constants anew.
// ClearMembers instead hides the class methods.
void TJObject::Clear() {
  members_.Clear();
  rc_flags &= ~kRcHideClassMethods;
  RegisterConstants();
}

StrRef TJObject::ToString(const Value*) {
  // For an object of the default class this gives "[object Object]".
  return "[object " + class_name_.str() + "]";
}

Value TJObject::ValueOf() { return Value::Object(this); }

void TJObject::GetItem(int32_t, Value& out) { out = Value(); }

// ---- names ----

void TJObject::SortMemberNames(std::vector<StrRef>& names) {
  // Orders names by member bucket first and only then by locale. The result is therefore not
  // alphabetical overall, only within each bucket.
  std::sort(names.begin(), names.end(), [](const StrRef& a, const StrRef& b) {
    uint32_t ba = a.Hash() % kMemberBuckets, bb = b.Hash() % kMemberBuckets;
    if (ba != bb) return ba < bb;
    return LocaleCompare(a.view(), b.view()) < 0;
  });
}

void TJObject::GetMemberNames(std::vector<StrRef>& out, KindSet include, KindSet exclude) {
  std::vector<StrRef> names;
  auto wanted = [&](TJValueType t) {
    KindSet bit = KindBit(t);
    // An include of 0 admits every kind, and exclude always wins.
    return (include == 0 || (include & bit)) && !(exclude & bit);
  };
  for (const PropertyMap::Entry& e : members_.entries())
    if (!e.removed() && wanted(e.value.type())) names.push_back(e.key);
  if (!HidesClassMethods() && wanted(vtFunction))
    for (const auto& [name, fn] : Class().methods())
      if (!members_.Find(name)) names.push_back(name);
  SortMemberNames(names);
  // The sorted names are appended; what out already held is kept.
  out.insert(out.end(), names.begin(), names.end());
}

void TJObject::GetPropertyNames(std::vector<StrRef>& out) {
  GetMemberNames(out, 0, KindBit(vtFunction));
  if (PublishedProperties* p = Published()) p->ListNames(out, false);
}

void TJObject::GetMethodNames(std::vector<StrRef>& out) { GetMemberNames(out, KindBit(vtFunction), 0); }

void TJObject::GetEventNames(std::vector<StrRef>& out) {
  if (events_) out.insert(out.end(), events_->begin(), events_->end());
}

// ---- non-virtual member operations ----

void TJObject::DefineMethod(const StrRef& name, NativeMethod fn) {
  members_.Put(name, MakeNativeFunction(name, fn, this));
}

// The events are kept in locale order, and a name already present is ignored.
void TJObject::DefineEvent(const StrRef& name) {
  if (!events_) events_ = std::make_unique<std::vector<StrRef>>();
  std::vector<StrRef>& events = *events_;
  auto it = std::lower_bound(events.begin(), events.end(), name,
      [](const StrRef& a, const StrRef& b) { return LocaleCompareText(a.view(), b.view()) < 0; });
  if (it != events.end() && LocaleCompareText(it->view(), name.view()) == 0) return;
  events.insert(it, name);
}

void TJObject::StoreMember(const StrRef& name, const Value& v) { members_.Put(name, v); }

void TJObject::ClearMembers() {
  members_.Clear();
  // Afterwards the object shows no class methods until Clear.
  rc_flags |= kRcHideClassMethods;
}

void TJObject::ClearDataMembers() {
  // Keeps functions and removed markers.
  members_.EraseIf([](const PropertyMap::Entry& e) { return !e.removed() && e.value.type() != vtFunction; });
}

void TJObject::RemoveMembers(KindSet remove, KindSet keep) {
  std::vector<StrRef> names;
  // remove is passed as the kinds to include, and keep as the kinds to exclude.
  GetMemberNames(names, remove, keep);
  for (const StrRef& n : names) RemoveKey(n);
}

bool TJObject::HasPublishedProp(const StrRef& name) {
  PublishedProperties* p = Published();
  return p && p->Has(name.view());
}

bool TJObject::HasEventHandler(const StrRef& name) {
  BaseEngine* engine = Engine();
  // Only while the engine runs. Lookup includes the prototype, and a missing name gives false
  // rather than an error.
  if (!engine || !engine->Running() || name.empty()) return false;
  Value v;
  return GetValueImpl(name, v, nullptr);
}

void TJObject::CallEvent(const StrRef& prefix, const StrRef& name, Value& result, TJValueList* params) {
  result = Value();
  BaseEngine* engine = Engine();
  // Events that the engine holds are dropped, and the result stays empty.
  if (!engine || engine->HoldsEvents()) return;
  Value fn;
  if (!prefix.empty()) {
    // With a prefix, the handler is the global function named prefix followed by name. Without a
    // prefix it is the object's own member, where a missing name raises KeyMissing.
    if (!engine->FindFunction(Concat(prefix.view(), name.view()), fn)) return;
  } else {
    GetValue(name, true, fn);
  }
  // A value that is not a function is ignored. The object is passed as the call's this.
  if (IJFunction* f = fn.function()) engine->CallFunction(*f, params, result, this);
}

}  // namespace kestrin::script
