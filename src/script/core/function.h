// IJFunction: the counted record behind every function value.
#pragma once

#include <cstdint>
#include <memory>

#include "script/core/value.h"
#include "script/core/weak.h"

namespace kestrin::script {

struct TJStatement;  // the parser's statement node
class BaseEngine;
class TJValueList;
class TJLocalSymbolTable;
class TJFunctionSymbolTable;

// `FuncType` of a function record.
enum TJFuncType : uint8_t {
  ftScript = 0, ftNative = 1, ftActiveX = 2, ftClass = 3, ftNamespace = 4, ftDynaCall = 5
};

// Call mode set by the interpreter for the script methods call and apply.
enum TJCallMode : uint8_t { cmPlain = 0, cmCall = 1, cmApply = 2 };

// A native method: (Self, Params, var Result). Result arrives undefined.
using NativeMethod = void (*)(TJObject& self, TJValueList& params, Value& result);

// Data of automation methods and DLL declarations, owned by the function record.
class FunctionExtra {
public:
  virtual ~FunctionExtra() = default;
  virtual std::unique_ptr<FunctionExtra> Clone() const = 0;
  // What the interpreter knows of a script function's definition, when this holds it.
  virtual const struct FunctionInfo* ScriptInfo() const { return nullptr; }
  // The call of a function whose record makes it (an automation method, a declared native
  // function); false when this record makes no call. `put` makes it a property put whose
  // last argument is the value.
  virtual bool Call(BaseEngine& /*engine*/, TJValueList* /*params*/, Value& /*result*/, bool /*put*/) const {
    return false;
  }
};

// The record behind a function value. Its scopes and bound object are classes above it
// (scope.h, object.h), whose members are values: the accessors that cast to them are
// templates, compiled where those classes are complete.
class IJFunction : public FunctionHead {
public:
  IJFunction();
  ~IJFunction() override;
  IJFunction(const IJFunction&) = delete;
  IJFunction& operator=(const IJFunction&) = delete;
  // Waits in the release queue: closures can chain function records.
  void Free() override;

  uint8_t func_type = ftScript;
  uint8_t call_mode = cmPlain;
  const TJStatement* definition = nullptr;  // script function or class: its statement
  const TJStatement* parameters = nullptr;  // parameter chain
  NativeMethod native = nullptr;
  std::unique_ptr<FunctionExtra> extra;

  // The function's own table (a namespace's global table); owned by the root table.
  template <class Table = TJFunctionSymbolTable>
  Table* SymbolTable() const {
    return static_cast<Table*>(table_.get());
  }
  template <class Table>
  void SetSymbolTable(Table* table) {
    table_ = table ? WeakPtr<TJLocalSymbolTable>(table->WeakHandle()) : WeakPtr<TJLocalSymbolTable>();
  }
  // Closure scope: owned by this record alone. Held shared only so that the scope's class
  // is needed where a closure is made, not here.
  TJLocalSymbolTable* ClosureTable() const { return closure_.get(); }
  void SetClosureTable(std::shared_ptr<TJLocalSymbolTable> table) { closure_ = std::move(table); }
  // Bound object: not counted; reads nil once the object is gone.
  TJObject* BoundObject() const { return bound_.get(); }
  template <class Object>
  void SetBoundObject(Object* obj) {
    bound_ = obj ? WeakPtr<TJObject>(obj->WeakHandle()) : WeakPtr<TJObject>();
  }
  // Copies the record and the bound object, but not the closure (see CopyFunction).
  void Assign(const IJFunction& src);

private:
  std::shared_ptr<TJLocalSymbolTable> closure_;
  WeakPtr<TJObject> bound_;
  WeakPtr<TJLocalSymbolTable> table_;
};

// A new, empty function record held in a value.
Value NewFunctionImpl();

// Kind tests of the function record a value names.
bool ValueIsScriptFunction(const Value& v);
bool ValueIsClassFunction(const Value& v);
bool ValueIsNamespace(const Value& v);

}  // namespace kestrin::script
