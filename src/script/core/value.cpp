// Value payloads, kind tests and the conversions between kinds.
#include "script/core/value.h"

#include <cmath>
#include <cstring>

#include "base/wrap_int.h"
#include "script/core/number_text.h"
#include "script/core/stack_guard.h"

namespace kestrin::script {

const char* ValueTypeName(TJValueType t) {
  // Indexed by the type value; any type past vtInternalWeak gets an empty name.
  static const char* const kNames[] = {"vtUndefined", "vtNull", "vtInteger", "vtDouble", "vtString",
      "vtObject", "vtBool", "vtFunction", "vtInfinity", "vtNaN", "vtDispatch", "vtRegExp", "vtEvent",
      "vtUndefined"};
  return t <= vtInternalWeak ? kNames[t] : "";
}


// Each payload goes back the way it was made: strings through Str::Free, which also releases the
// cell's marks and its mapping, regular expressions and weak cells by delete, and objects,
// functions, dispatches and events through their own Free; other kinds hold no payload.
void Value::DestroyPayload() {
  RcHeader* rc = u_.rc;
  switch (t_) {
    case vtString: Str::Free(static_cast<Str*>(rc)); break;
    case vtRegExp: delete static_cast<RegExpRep*>(rc); break;
    case vtInternalWeak: delete static_cast<WeakCell*>(rc); break;
    case vtObject:
    case vtFunction:
    case vtDispatch:
    case vtEvent: static_cast<CountedPayload*>(rc)->Free(); break;
    default: break;
  }
}


Value Value::String(StrRef s) {
  Value v;
  v.t_ = vtString;
  // Release empties the handle, so the value takes over its one count without touching the count;
  // an empty handle leaves a null payload, which str() returns as an empty handle.
  v.u_.rc = s.Release();
  return v;
}


Value Value::RegExp(StrRef source, std::string_view flags) {
  auto* rep = new RegExpRep;
  rep->source = std::move(source);
  // At most seven flag bytes are kept.
  size_t n = flags.size() < 7 ? flags.size() : 7;
  std::memcpy(rep->flags, flags.data(), n);
  rep->refs = 1;
  Value v;
  v.t_ = vtRegExp;
  v.u_.rc = rep;
  return v;
}

StrRef Value::str() const {
  if (t_ == vtString) {
    // Adopt takes a count it does not add, so one is added here for the returned handle.
    if (u_.rc) ++u_.rc->refs;
    return StrRef::Adopt(static_cast<Str*>(u_.rc));
  }
  if (t_ == vtRegExp) return static_cast<RegExpRep*>(u_.rc)->source;
  return StrRef();
}

EventRep* Value::event() const { return t_ == vtEvent ? static_cast<EventRep*>(u_.rc) : nullptr; }
const RegExpRep* Value::regexp() const { return t_ == vtRegExp ? static_cast<RegExpRep*>(u_.rc) : nullptr; }
std::string_view Value::regexp_flags() const { return t_ == vtRegExp ? std::string_view(static_cast<RegExpRep*>(u_.rc)->flags) : std::string_view(); }

// The cell goes into a handle so Append may grow or replace it. The payload is cleared meanwhile
// so that only one owner holds the count. Whether Append finishes or throws, the handle gives the
// cell back. Other kinds return false, unchanged.
bool Value::AppendTextSlow(std::string_view more) {
  if (t_ != vtString) return false;
  StrRef s = StrRef::Adopt(static_cast<Str*>(u_.rc));
  u_.rc = nullptr;
  try {
    s.Append(more);  // a too-long result throws and leaves the text as it was
  } catch (...) {
    u_.rc = s.Release();
    throw;
  }
  u_.rc = s.Release();
  return true;
}

// The same hand-over as AppendTextSlow, around Reserve; the value is read as a string cell without
// a kind check.
void Value::GrowText(size_t cap) {
  StrRef s = StrRef::Adopt(static_cast<Str*>(u_.rc));
  u_.rc = nullptr;
  try {
    s.Reserve(cap);
  } catch (...) {
    u_.rc = s.Release();
    throw;
  }
  u_.rc = s.Release();
}

// ---- kind tests ----

bool SameValueKind(const Value* a, const Value* b) { return a && b && a->type() == b->type(); }

// A function head that is null in `a` never compares equal, even to another null.
bool FunctionsEqual(const Value& a, const Value& b) {
  return a.function<FunctionHead>() && a.function<FunctionHead>() == b.function<FunctionHead>();
}

// ---- conversions ----

static std::string PointerText(const void* p) {
  // The address as a decimal number.
  return std::to_string(reinterpret_cast<uintptr_t>(p));
}

// Source between slashes, then the flags: source a+ with flags gi gives /a+/gi.
static StrRef RegExpText(const Value& v) {
  std::string out;
  out.push_back('/');
  out.append(v.text());
  out.push_back('/');
  out.append(v.regexp_flags());
  return out;
}

StrRef ValueToString(const Value& v) {
  switch (v.type()) {
    case vtUndefined: return "undefined";
    case vtNull: return "null";
    case vtInteger: return std::to_string(v.integer());
    case vtDouble: return DoubleToScriptText(v.dbl());
    case vtString: return v.str();
    case vtObject:
      CheckStack();  // an object's text may hold other objects' texts (nested arrays)
      return v.object<ConvertibleObject>()->ToString(nullptr);
    case vtBool: return v.boolean() ? "true" : "false";
    case vtFunction: return Concat("function ", v.function<FunctionHead>()->name.view());
    case vtInfinity: return v.negative() ? "-infinity" : "infinity";
    case vtNaN: return "NaN";
    case vtDispatch: return Concat("dispatch", PointerText(v.dispatch<CountedPayload>()));
    case vtRegExp: return RegExpText(v);
    default: return StrRef();
  }
}

std::string ValueToStdString(const Value& v) { return ValueToString(v).str(); }

// A float reading is tried first, then an integer one; text that neither accepts gives 0.
static double TextToNumber(std::string_view s) {
  if (auto d = ParseFloatText(s)) return *d;
  if (auto i = ParseIntegerText(s)) return *i;
  return 0;
}

double ValueToNumber(const Value& v) {
  switch (v.type()) {
    case vtInteger: return v.integer();
    case vtDouble: return v.dbl();
    case vtString: return TextToNumber(v.text());
    case vtObject: return v.object<ConvertibleObject>()->ToNumber();
    case vtBool: return v.boolean() ? 1 : 0;
    default: return 0;
  }
}

float ValueToSingle(const Value& v) {
  double d = ValueToNumber(v);
  // Values beyond the largest finite float become an infinity of the same sign before the
  // narrowing cast; NaN fails the test and passes through.
  if (std::fabs(d) > 3.4028234663852886e38) return d < 0 ? -INFINITY : INFINITY;
  return static_cast<float>(d);
}

int32_t ValueToInteger(const Value& v) {
  switch (v.type()) {
    case vtInteger: return v.integer();
    case vtDouble: return RoundToInt32Wrapped(v.dbl());
    // Strings are read as integers only; text the integer reading rejects gives 0.
    case vtString: return ParseIntegerText(v.text()).value_or(0);
    case vtObject: return RoundToInt32Wrapped(v.object<ConvertibleObject>()->ToNumber());
    case vtBool: return v.boolean() ? 1 : 0;
    default: return 0;
  }
}

bool ValueToBool(const Value& v) {
  switch (v.type()) {
    case vtInteger: return v.integer() != 0;
    // 0.5 gives false and -1.2 gives true.
    case vtDouble: return std::fabs(v.dbl()) >= 1;  // truncated toward zero, then non-zero
    case vtString: return !v.text().empty();
    case vtObject: return v.object<ConvertibleObject>()->ToBool();
    case vtBool: return v.boolean();
    case vtFunction:
    case vtInfinity:
    case vtNaN: return true;
    case vtDispatch: return v.dispatch<CountedPayload>() != nullptr;
    case vtRegExp: return !v.text().empty();
    default: return false;
  }
}

char ValueToChar(const Value& v) {
  switch (v.type()) {
    // Only the low byte is kept: 300 gives 44.
    case vtInteger: return static_cast<char>(v.integer() & 0xFF);
    case vtDouble: {
      // The fraction is dropped before the wrap, so -1.7 becomes -1 and its low byte 0xFF.
      double t = std::trunc(v.dbl());
      return static_cast<char>(RoundToInt32Wrapped(t) & 0xFF);
    }
    // The first byte, which for a two-byte character is its lead byte alone.
    case vtString: return v.text().empty() ? '\0' : v.text()[0];
    case vtObject: return v.object<ConvertibleObject>()->ToChar();
    case vtBool: return v.boolean() ? 1 : 0;
    default: return '\0';
  }
}

const char* ValueTypeOf(const Value& v) {
  switch (v.type()) {
    case vtInteger:
    case vtDouble:
    case vtInfinity:
    case vtNaN: return "number";
    case vtObject: return "object";
    case vtString: return "string";
    case vtRegExp: return "regexp";
    case vtBool: return "boolean";
    case vtFunction: return "function";
    case vtUndefined: return "undefined";
    case vtNull: return "null";
    case vtDispatch: return "dispatch";
    case vtEvent: return "event";
    default: return "";
  }
}

}  // namespace kestrin::script
