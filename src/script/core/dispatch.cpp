// The automation interface: results and their failure texts, the base dispatch, the
// interface behind a value, and the conversions between variants and script values.
#include "script/core/dispatch.h"

#include "script/core/engine_base.h"
#include "script/core/object.h"
#include "script/core/overload.h"

namespace kestrin::script {
namespace {

// The platform's texts of the codes that automation objects return most.
std::string_view CodeText(uint32_t code) {
  switch (code) {
    case kENotImpl: return "Not implemented";
    case kENoInterface: return "No such interface supported";
    case kEFail: return "Unspecified error";
    case kDispEMemberNotFound: return "Member not found.";
    case kDispETypeMismatch: return "Type mismatch.";
    case kDispEUnknownName: return "Unknown name.";
    case kDispEException: return "Exception occurred.";
    case kDispEBadParamCount: return "Invalid number of parameters.";
    case kConnectENoConnection: return "Connection does not exist.";
    default: return "Automation error";
  }
}

}  // namespace

// The code stays kSOk and the description stays empty, so ok() is true.
AutomationResult AutomationResult::Success(Variant v) {
  AutomationResult r;
  r.value = std::move(v);
  return r;
}

AutomationResult AutomationResult::Failure(uint32_t code, std::string description) {
  AutomationResult r;
  r.code = code;
  // An empty description takes the code's text: Failure(kENotImpl) reads "Not implemented", and a
  // code that CodeText does not list reads "Automation error".
  r.description = description.empty() ? std::string(CodeText(code)) : std::move(description);
  return r;
}

// The base knows no names: dispid becomes -1 and the call fails with kENotImpl.
AutomationResult Dispatch::GetIDsOfNames(std::string_view, int32_t& dispid) {
  dispid = -1;
  return AutomationResult::Failure(kENotImpl);
}

AutomationResult Dispatch::Invoke(int32_t, uint16_t, const std::vector<Variant>&, bool) {
  return AutomationResult::Failure(kENotImpl);
}

// Only dates and dispatch interfaces need the engine. Without one, a date gives undefined and an
// interface stays a plain dispatch value.
Value VariantToValue(const Variant& v, BaseEngine* engine) {
  return std::visit(Overload{
      [](std::monostate) { return Value(); },
      [](VariantNull) { return Value::Null(); },
      [](int32_t i) { return Value::Integer(i); },
      [](double d) { return Value::Double(d); },
      [](const std::string& s) { return Value::String(s); },
      [](bool b) { return Value::Bool(b); },
      [engine](VariantDate d) { return engine ? engine->NewDate(d.days) : Value(); },
      [engine](const VariantDispatch& d) { return engine ? engine->WrapDispatch(d.v) : d.v; },
  }, v);
}

// Only objects are asked to convert themselves. An object whose ToVariant returns false gives an
// empty variant, the same as every type not listed.
Variant ValueToVariant(const Value& v) {
  switch (v.type()) {
    case vtNull: return VariantNull{};
    case vtInteger: return v.integer();
    case vtDouble: return v.dbl();
    case vtBool: return v.boolean();
    case vtString: return std::string(v.text());
    case vtDispatch: return VariantDispatch{v};
    case vtObject: {
      Variant out;
      if (v.object()->ToVariant(out)) return out;
      return std::monostate{};
    }
    default: return std::monostate{};
  }
}

// A dispatch value answers directly. Otherwise only objects flagged as ActiveXObject class that
// also implement AutomationObject give their wrapped interface.
Dispatch* DispatchOf(const Value& v) {
  if (Dispatch* d = v.dispatch()) return d;
  TJObject* obj = v.object();
  if (!obj || !(obj->ClassFlags() & kActiveXObjectClass)) return nullptr;
  auto* automation = dynamic_cast<AutomationObject*>(obj);
  return automation ? automation->Disp() : nullptr;
}

bool IsActiveXCollection(const Value& v) {
  Dispatch* d = DispatchOf(v);
  if (!d) return false;
  // As a dispatch value, hold names d, which counts it, so d stays counted while Invoke runs.
  Value hold = Value::Disp(d);
  // The returned enumerator is discarded: only whether the property get succeeds decides, and any
  // failure code gives false.
  return d->Invoke(kDispidNewEnum, kDispatchPropertyGet, {}, false).ok();
}

}  // namespace kestrin::script
