// Syntax tree factories: arena allocation, leaf makers and constant folding.
#include "script/core/ast.h"

#include <cstring>

#include <algorithm>

#include "script/core/operators.h"

namespace kestrin::script {
namespace {

// The first block is 512 bytes. Each later block doubles, up to 16 KiB.
constexpr size_t kFirstBlockSize = 512;
constexpr size_t kBlockSize = 16 * 1024;

// Each test checks a range of operator codes, so it depends on the order of the operator enum.
bool FoldsAsBinary(int code) {
  return (code >= ecAdd && code <= ecIntDiv) || (code >= ecShl && code <= ecUShr) ||
         (code >= ecBitAnd && code <= ecBitOr);
}
// The logical operators from ecOr to ecAndAll fold through the comparison evaluator, like the
// relational ones.
bool FoldsAsComparison(int code) {
  return (code >= ecOr && code <= ecAndAll) || (code >= ecLess && code <= ecStrictNe);
}
// Only unary plus, minus and bitwise not fold.
bool FoldsAsUnary(int code) { return code == ecPlus || code == ecMinus || code == ecBitNot; }

}  // namespace

// Every block is released, so any node made from this arena is invalid afterwards.
void NodeArena::Clear() {
  blocks_.clear();
  used_ = capacity_ = 0;
}

void* NodeArena::Allocate(size_t size, size_t align) {
  // Rounds up with a mask, so align must be a power of two. For example, with used 13 and align 8,
  // start is 16.
  size_t start = (used_ + align - 1) & ~(align - 1);
  if (blocks_.empty() || start + size > capacity_) {
    // Blocks grow from a small first one: an eval text of a few nodes has a parse of its own.
    capacity_ = std::max(blocks_.empty() ? kFirstBlockSize : std::min(capacity_ * 2, kBlockSize), size);
    // Older blocks are kept so the nodes in them stay valid. Space left unused in the old block is
    // abandoned.
    blocks_.push_back(std::make_unique<char[]>(capacity_));
    start = 0;
  }
  used_ = start + size;
  return blocks_.back().get() + start;
}

// The sharing maps are cleared along with the arena, so no lookup can hand back a node that no
// longer exists.
void TJExprFactory::Clear() {
  arena_.Clear();
  numbers_.clear();
  strings_.clear();
  true_ = false_ = null_ = nullptr;
  values_.clear();
  atoms_.clear();
  atom_store_.clear();
}

TJExpr* TJExprFactory::NewNode(int code, TJExpr* left, TJExpr* right) {
  TJExpr* e = arena_.New<TJExpr>();
  e->Code = static_cast<uint8_t>(code);
  e->Left = left;
  e->Right = right;
  return e;
}

// For example, -5 becomes one constant 5 negated at parse time. Any other operator, or an operand
// that is not a constant, becomes a node.
TJExpr* TJExprFactory::MakeUnary(int code, TJExpr* operand) {
  if (FoldsAsUnary(code) && operand && operand->Code == ecConstant) {
    script::Value result;
    EvalUnaryOperator(code, *operand->Value, result);
    return MakeConstant(result);
  }
  return NewNode(code, operand);
}

// Folding happens only when both sides are constants. For example, 2+3 becomes the shared constant
// 5, and 1<2 becomes the shared true node.
TJExpr* TJExprFactory::MakeBinary(int code, TJExpr* left, TJExpr* right) {
  if (left && right && left->Code == ecConstant && right->Code == ecConstant) {
    script::Value result;
    if (FoldsAsBinary(code)) {
      EvalBinaryOperator(code, *left->Value, *right->Value, result);
      return MakeConstant(result);
    }
    if (FoldsAsComparison(code)) {
      EvalCompareOperator(code, *left->Value, *right->Value, result);
      return MakeConstant(result);
    }
  }
  return NewNode(code, left, right);
}

// The first operand goes to Left, the last to Right, and the middle one to Third.
TJExpr* TJExprFactory::MakeTernary(int code, TJExpr* a, TJExpr* b, TJExpr* c) {
  TJExpr* e = NewNode(code, a, c);
  e->Third = b;
  return e;
}

// The value is kept in values_ and the node points at it. This node is never shared; sharing is
// left to MakeConstant.
TJExpr* TJExprFactory::NewConstant(const script::Value& value) {
  TJExpr* e = NewNode(ecConstant);
  values_.push_back(value);
  e->Value = &values_.back();
  return e;
}

// Constants are values that the interpreter copies out and never changes in place, so
// equal literals share one node.
TJExpr* TJExprFactory::MakeConstant(const script::Value& value) {
  auto shared = [&](TJExpr*& slot) -> TJExpr* {
    if (!slot) slot = NewConstant(value);
    return slot;
  };
  switch (value.raw_type()) {
    // Integers are keyed by their 32-bit pattern, so -1 uses key 0xFFFFFFFF. Every integer key
    // fits in 32 bits.
    case vtInteger: return shared(numbers_[static_cast<uint32_t>(value.integer())]);
    case vtDouble: {
      uint64_t bits;
      double d = value.dbl();
      std::memcpy(&bits, &d, sizeof bits);
      // Doubles whose bits look like a small integer key would collide: keep them apart.
      if (bits <= 0xFFFFFFFFu) return NewConstant(value);
      return shared(numbers_[bits]);
    }
    case vtString: {
      // The map key is taken from the stored value's text, not from the caller's value, so the key
      // lives as long as the node.
      auto it = strings_.find(value.text());
      if (it != strings_.end()) return it->second;
      TJExpr* e = NewConstant(value);
      strings_.emplace(e->Value->text(), e);
      return e;
    }
    case vtBool: return shared(value.boolean() ? true_ : false_);
    case vtNull: return shared(null_);
    // Values of any other type, such as regular expressions, get a new node each time.
    default: return NewConstant(value);
  }
}

TJExpr* TJExprFactory::MakeInteger(int32_t i) { return MakeConstant(script::Value::Integer(i)); }
TJExpr* TJExprFactory::MakeDouble(double d) { return MakeConstant(script::Value::Double(d)); }
TJExpr* TJExprFactory::MakeString(std::string_view s) { return MakeConstant(script::Value::String(StrRef(s))); }
TJExpr* TJExprFactory::MakeBool(bool b) { return MakeConstant(script::Value::Bool(b)); }
TJExpr* TJExprFactory::MakeNull() { return MakeConstant(script::Value::Null()); }
TJExpr* TJExprFactory::MakeNaN() { return MakeConstant(script::Value::NaN()); }

// The text is "pattern\0flags": "a+\0gi" gives pattern "a+" and flags "gi". Without a NUL the
// flags are empty, and flags beyond seven characters are cut.
TJExpr* TJExprFactory::MakeRegExp(std::string_view text) {
  size_t nul = text.find('\0');
  std::string_view pattern = text.substr(0, nul);
  std::string_view flags = nul == std::string_view::npos ? std::string_view() : text.substr(nul + 1);
  return MakeConstant(script::Value::RegExp(StrRef(pattern), flags.substr(0, 7)));
}

// Each name has a single shared identifier node. Its string and hash are made on first use.
TJExpr* TJExprFactory::MakeIdentifier(std::string_view name) {
  auto it = atoms_.find(name);
  if (it == atoms_.end()) {
    const StrRef& atom = atom_store_.emplace_back(name);
    atom.Hash();  // computed once, cached in the string
    TJExpr* e = NewNode(ecIdentifier);
    e->Name = &atom;
    it = atoms_.emplace(atom.view(), Atom{&atom, e}).first;
  }
  return it->second.node;
}

// Unlike MakeIdentifier, this node is new and not shared, because it carries a Left child.
TJExpr* TJExprFactory::MakeNamed(const TJExpr* identifier, TJExpr* left) {
  TJExpr* e = NewNode(ecIdentifier, left);
  e->Name = identifier->Name;
  return e;
}

TJExpr* TJExprFactory::MakeThis() { return NewNode(ecThis); }
TJExpr* TJExprFactory::MakeSuperMember(TJExpr* name) { return NewNode(ecSuperMember, nullptr, name); }
TJExpr* TJExprFactory::MakePair(TJExpr* key, TJExpr* value) { return NewNode(ecProperty, key, value); }
TJExpr* TJExprFactory::MakeEmpty() { return NewNode(ecEmpty); }

// A list grows to the left: the parent points at the last link.
TJExpr* TJExprFactory::MakeList(TJExpr* prev, TJExpr* item) { return NewNode(ecList, prev, item); }

// The function's statement tree hangs off the expression.
TJExpr* TJExprFactory::MakeFunction(TJStatement* statement) {
  TJExpr* e = NewNode(ecFunction);
  e->Statement = statement;
  return e;
}

// Only types with sub-statements get the larger nesting node. For any other type the sub arguments
// are ignored.
TJStatement* TJStatementFactory::Make(int type, int line, TJExpr* expr, TJStatement* sub1,
                                      TJStatement* sub2, TJStatement* sub3) {
  TJStatement* s = HasSubStatements(type) ? arena_.New<TJNestingStatement>() : arena_.New<TJStatement>();
  s->Type = static_cast<uint8_t>(type);
  s->Line = line;
  s->Expr = expr;
  if (HasSubStatements(type)) {
    SetSub(s, 0, sub1);
    SetSub(s, 1, sub2);
    SetSub(s, 2, sub3);
  }
  return s;
}

// The cast assumes s was made with a nesting type; other statements have no subs array.
void TJStatementFactory::SetSub(TJStatement* s, int i, TJStatement* sub) {
  static_cast<TJNestingStatement*>(s)->subs[i] = sub;
}

// The condition and the step sit in two empty statements linked by Next, held in the second sub
// slot. The initializer is the loop's expression.
TJStatement* TJStatementFactory::MakeFor(int line, TJExpr* init, TJExpr* condition, TJExpr* step,
                                         TJStatement* body) {
  TJStatement* cond_holder = Make(stEmpty, line, condition);
  Link(cond_holder, Make(stEmpty, line, step));
  return Make(stFor, line, init, body, cond_holder);
}

// The collection is wrapped in an empty statement in the second sub slot, and the loop variable is
// the expression.
TJStatement* TJStatementFactory::MakeForIn(int line, int type, TJExpr* variable,
                                           TJExpr* collection, TJStatement* body) {
  return Make(type, line, variable, body, Make(stEmpty, line, collection));
}

// Kinds 0, 1 and 2 choose stGlobal, stVar and stStatic.
TJStatement* TJStatementFactory::MakeDeclaration(int line, int kind, TJStatement* first_item) {
  static constexpr int kTypes[] = {stGlobal, stVar, stStatic};
  return Make(kTypes[kind], line, nullptr, first_item);
}

// A null a is skipped, so a caller can link onto a list that may be empty.
void TJStatementFactory::Link(TJStatement* a, TJStatement* b) {
  if (a) a->Next = b;
}

// Walks Next to the end. A null list gives null.
TJStatement* TJStatementFactory::LastOf(TJStatement* s) {
  while (s && s->Next) s = s->Next;
  return s;
}

TJStatement* TJStatementFactory::BeginModule(NestingStack& stack, TJExpr* name) {
  TJStatement* s = Make(stModule, 1, name);
  stack.push_back(s);
  return s;
}

// Begin and End calls must pair: this pops whatever statement is on top.
TJStatement* TJStatementFactory::EndModule(NestingStack& stack, TJStatement* first) {
  TJStatement* s = stack.back();
  stack.pop_back();
  SetSub(s, 0, first);
  return s;
}

TJStatement* TJStatementFactory::BeginFunction(NestingStack& stack, int line) {
  // The third sub slot points at the enclosing statement on the stack, or null at the outermost
  // level.
  TJStatement* s = Make(stFunction, line, nullptr, nullptr, nullptr, stack.empty() ? nullptr : stack.back());
  stack.push_back(s);
  return s;
}

TJStatement* TJStatementFactory::EndFunction(NestingStack& stack, TJExpr* name, TJStatement* body,
                                             TJStatement* params) {
  // The name, parameters and body are only known here, so they are filled into the statement
  // pushed by BeginFunction.
  TJStatement* s = stack.back();
  stack.pop_back();
  s->Expr = name;
  SetSub(s, 0, params);
  SetSub(s, 1, body);
  // Every function ends with a return at line -1 with an empty expression. An empty body becomes
  // just that return.
  TJStatement* implicit_return = Make(stReturn, -1, exprs_.MakeEmpty());
  if (body) {
    Link(LastOf(body), implicit_return);
  } else {
    SetSub(s, 1, implicit_return);
  }
  return s;
}

TJStatement* TJStatementFactory::BeginClass(NestingStack& stack, int line) {
  // Like a function, a class records the enclosing statement in its third sub slot.
  TJStatement* s = Make(stClass, line, nullptr, nullptr, nullptr, stack.empty() ? nullptr : stack.back());
  stack.push_back(s);
  return s;
}

TJStatement* TJStatementFactory::EndClass(NestingStack& stack, TJExpr* name, TJStatement* members,
                                          TJExpr* base) {
  TJStatement* s = stack.back();
  stack.pop_back();
  // With a base class, the expression is a new named node whose Left is the base. Otherwise it is
  // the shared name node.
  s->Expr = name && base ? exprs_.MakeNamed(name, base) : name;
  SetSub(s, 0, members);
  return s;
}

}  // namespace kestrin::script
