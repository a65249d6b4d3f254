// TJValue: the tagged value every part of the script engine passes by value.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "script/core/refcount.h"
#include "script/core/script_string.h"
#include "script/core/weak.h"

namespace kestrin::script {

// The kinds of a value, in their stored order.
enum TJValueType : uint8_t {
  vtUndefined, vtNull, vtInteger, vtDouble, vtString, vtObject, vtBool, vtFunction,
  vtInfinity, vtNaN, vtDispatch, vtRegExp, vtEvent,
  vtInternalWeak  // an uncounted object slot inside TJValueList; never handed out
};

// "vtUndefined" ... "vtEvent": the kind names used in operator error messages.
const char* ValueTypeName(TJValueType t);

class Value;

// The classes of the payloads below are defined above this cell, since their members are
// values: an object (object.h), a function record (function.h), an automation interface
// (dispatch.h). A value knows each only through the base it derives from here.
class TJObject;
class IJFunction;
class Dispatch;

// A payload that frees itself when the last value naming it goes: automation interfaces
// and event handlers at once, objects and function records through the release queue.
class CountedPayload : public RcHeader {
public:
  virtual ~CountedPayload() = default;
  virtual void Free() { delete this; }
};

// What the conversions of a value ask of the object it names; TJObject implements it.
class ConvertibleObject : public CountedPayload {
public:
  virtual StrRef ToString(const Value* arg) = 0;
  virtual double ToNumber() = 0;
  virtual bool ToBool() = 0;
  virtual char ToChar() = 0;
  // The object's weak cell, which names this header (for the uncounted slots of lists).
  virtual WeakCell* WeakHandle() = 0;
};

// What a value reads of the function record it names: its name. IJFunction adds the rest.
class FunctionHead : public CountedPayload {
public:
  StrRef name;
};

// A native event handler (method code and data) carried by an event value.
class EventRep : public CountedPayload {
public:
  EventRep(const void* code, const void* data) : code_(code), data_(data) {}
  const void* code() const { return code_; }
  const void* data() const { return data_; }

private:
  const void* code_;
  const void* data_;
};

// Source and flags (at most seven characters) of a regular-expression literal.
struct RegExpRep : RcHeader {
  StrRef source;
  char flags[8] = {};
};

// A value. Every copy holds a count on its heap payload (string, object, function,
// dispatch, regexp, event), so an object lives at least as long as any value naming it.
// An object killed by the factory's clear reads as undefined.
class Value {
public:
  Value() { u_.bits = 0; }
  Value(const Value& o) : t_(o.t_), neg_(o.neg_), u_(o.u_) { Retain(); }
  Value(Value&& o) noexcept : t_(o.t_), neg_(o.neg_), u_(o.u_) { o.t_ = vtUndefined; o.neg_ = false; o.u_.bits = 0; }
  Value& operator=(const Value& o) { Value t(o); Swap(t); return *this; }
  Value& operator=(Value&& o) noexcept { Value t(std::move(o)); Swap(t); return *this; }
  ~Value() { Drop(); }
  void Swap(Value& o) noexcept;

  static Value Integer(int32_t i) { Value v; v.t_ = vtInteger; v.u_.i = i; return v; }
  // A double; infinities and NaN become their own kinds.
  static Value Double(double d);
  static Value Bool(bool b) { Value v; v.t_ = vtBool; v.u_.b = b; return v; }
  static Value Null() { Value v; v.t_ = vtNull; return v; }
  static Value NaN() { Value v; v.t_ = vtNaN; return v; }
  static Value Infinity(bool negative) { Value v; v.t_ = vtInfinity; v.neg_ = negative; return v; }
  static Value String(StrRef s);
  static Value RegExp(StrRef source, std::string_view flags);
  static Value Event(EventRep* e) { return Holding(vtEvent, e); }  // nil gives undefined

  // Values of objects, function records and automation interfaces. These and the accessors
  // below are templates so that the cast between a class and its counted header is made
  // where the class is complete, not here: callers write Value::Object(o) and v.object().
  template <class T>
  static Value Object(T* o) {  // nil gives null
    static_assert(std::is_base_of_v<ConvertibleObject, T>, "an object value names a TJObject");
    return o ? Holding(vtObject, o) : Null();
  }
  static Value Object(std::nullptr_t) { return Null(); }
  template <class T>
  static Value Function(T* f) {  // nil gives undefined
    static_assert(std::is_base_of_v<FunctionHead, T>, "a function value names an IJFunction");
    return Holding(vtFunction, f);
  }
  template <class T>
  static Value Disp(T* d) {  // nil gives undefined
    static_assert(std::is_base_of_v<Dispatch, T>, "a dispatch value names a Dispatch");
    return Holding(vtDispatch, d);
  }
  // Internal: an uncounted slot of an object (see TJValueList); nil gives null.
  static Value WeakObject(ConvertibleObject* o) {
    return o ? Holding(vtInternalWeak, o->WeakHandle()) : Null();
  }
  // Internal: the value of a member removed while a class method of its name exists (see
  // PropertyMap); it reads as undefined and is never handed out.
  static Value Hole() { Value v; v.neg_ = true; return v; }
  bool IsHole() const { return t_ == vtUndefined && neg_; }

  // The kind; an object killed by the factory's clear reads as vtUndefined.
  TJValueType type() const {
    if (t_ == vtObject && (u_.rc->rc_flags & kRcDead)) return vtUndefined;
    return t_;
  }
  TJValueType raw_type() const { return t_; }
  bool Is(TJValueType t) const { return type() == t; }

  int32_t integer() const { return u_.i; }
  double dbl() const { return u_.d; }
  bool boolean() const { return u_.b; }
  bool negative() const { return neg_; }  // sign of an infinity
  std::string_view text() const;           // string text or regexp source
  StrRef str() const;                      // string text or regexp source, counted
  EventRep* event() const;
  const RegExpRep* regexp() const;
  std::string_view regexp_flags() const;

  // The object: nil unless a live object.
  template <class T = TJObject>
  T* object() const {
    static_assert(std::is_base_of_v<ConvertibleObject, T>, "an object value names a TJObject");
    return t_ == vtObject && !(u_.rc->rc_flags & kRcDead) ? static_cast<T*>(u_.rc) : nullptr;
  }
  template <class T = IJFunction>
  T* function() const {
    static_assert(std::is_base_of_v<FunctionHead, T>, "a function value names an IJFunction");
    return t_ == vtFunction ? static_cast<T*>(u_.rc) : nullptr;
  }
  template <class T = Dispatch>
  T* dispatch() const {
    return t_ == vtDispatch ? static_cast<T*>(u_.rc) : nullptr;
  }
  // An internal weak slot: the object, or nil once it is gone.
  ConvertibleObject* weak_target() const {
    if (t_ != vtInternalWeak) return nullptr;
    auto* cell = static_cast<WeakCell*>(u_.rc);
    if (!cell->target || (cell->header->rc_flags & kRcDead)) return nullptr;
    return static_cast<ConvertibleObject*>(cell->header);
  }

  // Appends to a string value, in place when this value holds the only count (s += x
  // on a variable then costs the appended bytes, not a copy). False for other kinds.
  bool AppendText(std::string_view more) {
    if (t_ == vtString && u_.rc && static_cast<Str*>(u_.rc)->AppendUncounted(more)) return true;
    return AppendTextSlow(more);
  }
  // Gives a string value a cell of its own with room for `cap` bytes (see StrRef::Reserve).
  void ReserveText(size_t cap) {
    if (t_ != vtString) return;
    const auto* s = static_cast<const Str*>(u_.rc);
    if (!s || s->refs != 1 || s->cap < cap) GrowText(cap);
  }

private:
  // A value of a counted kind holding one more count on `rc`; nil gives undefined.
  static Value Holding(TJValueType kind, RcHeader* rc) {
    Value v;
    if (!rc) return v;
    v.t_ = kind;
    v.u_.rc = rc;
    ++rc->refs;
    return v;
  }

  static constexpr uint32_t kCounted = (1u << vtString) | (1u << vtObject) | (1u << vtFunction) |
      (1u << vtDispatch) | (1u << vtRegExp) | (1u << vtEvent) | (1u << vtInternalWeak);
  bool Counted() const { return ((1u << t_) & kCounted) && u_.rc; }
  void Retain() { if (Counted()) ++u_.rc->refs; }
  void Drop() { if (Counted() && --u_.rc->refs == 0) DestroyPayload(); }
  void DestroyPayload();
  void GrowText(size_t cap);
  bool AppendTextSlow(std::string_view more);

  TJValueType t_ = vtUndefined;
  bool neg_ = false;
  union {
    uint64_t bits;
    int32_t i;
    double d;
    bool b;
    RcHeader* rc;
  } u_;
};

inline void Value::Swap(Value& o) noexcept {
  std::swap(t_, o.t_);
  std::swap(neg_, o.neg_);
  std::swap(u_, o.u_);
}

inline std::string_view Value::text() const {
  if (t_ == vtString) {
    const auto* s = static_cast<const Str*>(u_.rc);
    return s ? std::string_view(s->data(), s->len) : std::string_view();
  }
  if (t_ == vtRegExp) return static_cast<RegExpRep*>(u_.rc)->source.view();
  return {};
}

inline Value Value::Double(double d) {
  if (d != d) return NaN();
  if (d - d != 0) return Infinity(d < 0);  // only infinities fail x - x == 0 here
  Value v;
  v.t_ = vtDouble;
  v.u_.d = d;
  return v;
}

using TJValue = Value;
using PJValue = Value*;

// Kind tests.
inline bool ValueIsNullOrUndefined(const Value* v) { return !v || v->type() <= vtNull; }
inline bool ValueIsNullOrUndefined(const Value& v) { return v.type() <= vtNull; }
bool SameValueKind(const Value* a, const Value* b);
bool FunctionsEqual(const Value& a, const Value& b);

// Conversions; they never fail.
StrRef ValueToString(const Value& v);
std::string ValueToStdString(const Value& v);
double ValueToNumber(const Value& v);
float ValueToSingle(const Value& v);
int32_t ValueToInteger(const Value& v);
bool ValueToBool(const Value& v);
char ValueToChar(const Value& v);
const char* ValueTypeOf(const Value& v);

}  // namespace kestrin::script
