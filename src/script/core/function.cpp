// Function records: their release, copying, and the kind tests of function values.
#include "script/core/function.h"

#include "script/core/release_queue.h"

namespace kestrin::script {

IJFunction::IJFunction() = default;
IJFunction::~IJFunction() = default;

void IJFunction::Free() {
  // The record is deleted later by the queue, not inside the release that dropped its last count.
  ReleaseLater(this, [](RcHeader* h) { delete static_cast<IJFunction*>(h); });
}

void IJFunction::Assign(const IJFunction& src) {
  if (&src == this) return;
  name = src.name;
  func_type = src.func_type;
  call_mode = src.call_mode;
  definition = src.definition;
  parameters = src.parameters;
  native = src.native;
  // Each record owns its extra, so it is cloned, not shared; the table and bound object are weak
  // references and are copied as such.
  extra = src.extra ? src.extra->Clone() : nullptr;
  table_ = src.table_;
  bound_ = src.bound_;
}

Value NewFunctionImpl() { return Value::Function(new IJFunction); }

static bool FunctionOfType(const Value& v, uint8_t ft) {
  IJFunction* f = v.function();
  // A value that names no function record is of no kind.
  return f && f->func_type == ft;
}
bool ValueIsScriptFunction(const Value& v) { return FunctionOfType(v, ftScript); }
bool ValueIsClassFunction(const Value& v) { return FunctionOfType(v, ftClass); }
bool ValueIsNamespace(const Value& v) { return FunctionOfType(v, ftNamespace); }

}  // namespace kestrin::script
