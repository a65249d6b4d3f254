// The eval texts an engine has compiled. A text that makes no function is parsed on its own,
// so that what it made can be freed: it stays while it runs and while it is among the most
// recently used texts. A text whose functions may outlive its eval stays until the program
// is compiled again.
#pragma once

#include <cstddef>
#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "script/core/parser.h"
#include "script/core/scope.h"

namespace kestrin::script {

struct FunctionInfo;

// One eval text, compiled as "function(){return " + text + " ;}".
struct EvalUnit {
  // Owns the nodes of a text that can go; nil for a text kept until the program is compiled
  // again, whose nodes the engine's parser holds with the program's.
  std::unique_ptr<TJParser> parser;
  const TJStatement* def = nullptr;  // the wrapper function; nil when the text makes none
  // Set for a text that makes no function value of its own and does not name `arguments`
  // (whose callee is the wrapper): no function value of its nodes outlives a call, so its
  // table and what the interpreter knows of it go with the unit. Nil for a text kept until
  // the program is compiled again, whose tables the engine keeps as for the program's own.
  std::unique_ptr<TJFunctionSymbolTable> table;
  std::shared_ptr<const FunctionInfo> info;
};

// How many eval texts that can go are kept for their next eval.
inline constexpr size_t kEvalTextsKept = 128;

class EvalCache {
public:
  // The unit kept for `text`, now the most recently used; nil when none is kept.
  std::shared_ptr<EvalUnit> Find(const std::string& text);
  // Keeps a unit: one with a table among the most recent texts (the oldest beyond
  // kEvalTextsKept goes), any other until Clear.
  void Keep(std::string text, std::shared_ptr<EvalUnit> unit);
  // Forgets the units that can go, whose tables hold what a run left in them.
  void ForgetTransient();
  void Clear();
  size_t size() const { return entries_.size(); }

private:
  struct Entry {
    std::shared_ptr<EvalUnit> unit;
    std::list<const std::string*>::iterator recent;  // valid when the unit has a table
  };
  std::unordered_map<std::string, Entry> entries_;
  std::list<const std::string*> recent_;  // the texts of the units that can go, newest first
};

}  // namespace kestrin::script
