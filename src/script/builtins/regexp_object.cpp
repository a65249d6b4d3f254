// RegExp: the adapter of TRegex with its last-match state, the script class with its
// properties, dollar members and methods, and the engine's singleton.
#include "script/builtins/regexp_object.h"

#include <algorithm>
#include <iterator>
#include <string_view>
#include <typeinfo>
#include <utility>

#include "base/cp932.h"
#include "script/builtins/regexp_guard.h"
#include "script/core/engine.h"
#include "script/core/value_list.h"

namespace kestrin::script {
namespace {

constexpr int kDollarMembers = 10;
// exec keeps its list of match places between calls up to this many.
constexpr size_t kKeptPlaces = 1024;
// replace keeps the buffer it builds its texts in between calls up to this many bytes.
constexpr size_t kKeptBuffer = size_t{1} << 16;
// A split without a limit keeps at most this many pieces.
constexpr int32_t kNoLimit = 2147483646;

// The members "$0" to "$9", each "", made once per thread (names are counted without
// atomics). A new RegExp starts with a copy.
const PropertyMap& Dollars() {
  thread_local const PropertyMap dollars = [] {
    PropertyMap m;
    for (int d = 0; d < kDollarMembers; ++d) m.Put(StrRef(std::string{'$', static_cast<char>('0' + d)}), Value::String(StrRef()));
    return m;
  }();
  return dollars;
}

StrRef Cut(const StrRef& text, int32_t pos, int32_t len) {
  if (pos < 0) return StrRef();
  return StrRef(text.view().substr(static_cast<size_t>(pos), static_cast<size_t>(len)));
}

TJRegExpObject& RegExpOf(TJObject& self) { return static_cast<TJRegExpObject&>(self); }

// The engine's RegExp singleton, when `engine` is an engine that has one. The class is
// final, so comparing the type finds it without a search of the class graph.
TJRegExpSingleton* SingletonOf(BaseEngine* engine) {
  RegExpSingleton* port = engine ? engine->RegExp() : nullptr;
  return port && typeid(*port) == typeid(TJRegExpSingleton) ? static_cast<TJRegExpSingleton*>(port) : nullptr;
}

// A new empty Array and its items (nil when the array has none); undefined without an engine.
Value NewArray(TJObject& self, TJValueList*& items) {
  BaseEngine* engine = self.Engine();
  items = nullptr;
  if (!engine) return Value();
  Value array = engine->NewArray(TJValueList());
  TJObject* made = array.object();
  items = made ? made->ListItems() : nullptr;
  return array;
}

Value NewArrayOfTexts(TJObject& self, const std::vector<StrRef>& texts) {
  TJValueList* items;
  Value array = NewArray(self, items);
  if (items)
    for (const StrRef& t : texts) items->AddString(t);  // into the array, without a list between
  return array;
}

// ---- properties ----

Value GetIgnoreCase(TJObject& self) { return Value::Bool(RegExpOf(self).State().Regex().GetModifier(1)); }
void SetIgnoreCase(TJObject& self, const Value& v) { RegExpOf(self).State().Regex().SetModifier(1, ValueToBool(v)); }
Value GetMultiline(TJObject& self) { return Value::Bool(RegExpOf(self).State().Regex().GetModifier(5)); }
void SetMultiline(TJObject& self, const Value& v) { RegExpOf(self).State().Regex().SetModifier(5, ValueToBool(v)); }
Value GetGlobal(TJObject& self) { return Value::Bool(RegExpOf(self).State().global); }
void SetGlobal(TJObject& self, const Value& v) { RegExpOf(self).State().global = ValueToBool(v); }
Value GetSource(TJObject& self) { return Value::String(RegExpOf(self).State().Regex().Expression()); }
void SetSource(TJObject& self, const Value& v) { RegExpOf(self).State().Regex().SetExpression(ValueToString(v).view()); }
Value GetInput(TJObject& self) { return Value::String(RegExpOf(self).State().Input()); }
void SetInput(TJObject& self, const Value& v) { RegExpOf(self).State().SetInput(ValueToString(v)); }
Value GetIndex(TJObject& self) { return Value::Integer(RegExpOf(self).State().Index()); }
Value GetLastIndex(TJObject& self) { return Value::Integer(RegExpOf(self).State().LastIndex()); }
Value GetLastMatch(TJObject& self) { return Value::String(RegExpOf(self).State().LastMatch()); }
Value GetLastParen(TJObject& self) { return Value::String(RegExpOf(self).State().LastParen()); }
Value GetLeftContext(TJObject& self) { return Value::String(RegExpOf(self).State().LeftContext()); }
Value GetRightContext(TJObject& self) { return Value::String(RegExpOf(self).State().RightContext()); }

constexpr PropDef kRegExpProps[] = {
    {"ignoreCase", GetIgnoreCase, SetIgnoreCase}, {"global", GetGlobal, SetGlobal},
    {"source", GetSource, SetSource}, {"multiline", GetMultiline, SetMultiline},
    {"input", GetInput, SetInput}, {"index", GetIndex, nullptr}, {"lastIndex", GetLastIndex, nullptr},
    {"lastMatch", GetLastMatch, nullptr}, {"lastParen", GetLastParen, nullptr},
    {"leftContext", GetLeftContext, nullptr}, {"rightContext", GetRightContext, nullptr}};

// ---- methods ----

// The RegExp a script operation runs on, and where its outcome goes: the object the script
// named (its dollar members) or a transient RegExp, and the engine's singleton.
class Runner {
public:
  explicit Runner(TJRegExpObject& object) : re(object.State()), object_(&object), singleton_(object.Singleton()) {}
  Runner(TJRegExp& transient, TJRegExpObject* singleton) : re(transient), singleton_(singleton) {}

  // After a search: the object's dollar members take the sub-matches and, when `show`,
  // the singleton shows the match.
  void Done(bool show) const {
    if (object_) object_->CopyDollars();
    if (show && singleton_) singleton_->ShowMatch(re);
  }
  // exec() without an argument: the singleton's input, else "".
  StrRef SuppliedInput() const { return singleton_ ? singleton_->State().Input() : StrRef(); }

  TJRegExp& re;

private:
  TJRegExpObject* object_ = nullptr;
  TJRegExpObject* singleton_;
};

// exec([input]): null, or an Array of the whole-match texts (every match when global).
void DoExec(const Runner& run, TJObject& self, TJValueList& params, Value& result) {
  const StrRef input = params.GetCount() > 0 ? ValueToString(params.GetValue(0)) : run.SuppliedInput();
  if (!run.re.global) {  // one match at most: its text is the recorded sub-match 0
    const bool found = run.re.Exec(input);
    const StrRef text = found ? run.re.LastMatch() : StrRef();
    run.Done(found);
    result = Value::Null();
    if (found) {
      TJValueList* items;
      result = NewArray(self, items);
      if (items) items->AddString(text);
    }
    return;
  }
  // The match texts are noted as places in the input, and the array is made at its full
  // length once. The list of places is kept for the next call (taken while in use, so a
  // call made meanwhile by a new-object hook gets a list of its own).
  thread_local std::vector<std::string_view> kept;
  std::vector<std::string_view> texts = std::move(kept);
  texts.clear();
  const bool found = run.re.Exec(input, [&texts](std::string_view text) { texts.push_back(text); });
  run.Done(found);
  result = Value::Null();
  if (found) {
    TJValueList* items;
    result = NewArray(self, items);
    if (items) {
      items->SetCount(static_cast<int32_t>(texts.size()));
      for (size_t i = 0; i < texts.size(); ++i) items->Put(static_cast<int32_t>(i), Value::String(StrRef(texts[i])));
    }
  }
  if (texts.capacity() <= kKeptPlaces) kept = std::move(texts);
}

bool DoTest(const Runner& run, const StrRef& input) {
  const bool found = run.re.Exec(input);
  run.Done(true);
  return found;
}

// test([input]): whether the pattern matches; false without an argument.
void DoTest(const Runner& run, TJObject&, TJValueList& params, Value& result) {
  result = Value::Bool(params.GetCount() > 0 && DoTest(run, ValueToString(params.GetValue(0))));
}

// The replacement of one match by a script function: it gets the whole match, every group
// of the pattern ("" for one that did not take part), the byte offset and the input.
TJRegExp::Replacer CallbackReplacer(BaseEngine& engine, IJFunction& fn, const StrRef& input) {
  return [&engine, &fn, input](TRegex& match) {
    TJValueList args;
    args.AddString(match.Match(0));
    const int groups = match.GroupCount();
    for (int g = 1; g <= groups; ++g) args.AddString(match.Match(g));
    args.AddInteger(match.MatchPos(0) - 1);
    args.AddString(input);
    Value answer;
    engine.CallFunction(fn, &args, answer, nullptr);
    return ValueToString(answer);
  };
}

// replace(input [, replacement]): a template text or a script function; "" without input.
// A function sees the state of a test of the whole input while it runs; a template runs
// no script, so the replacement's own matches give the same state in one pass.
void DoReplace(const Runner& run, TJObject& self, TJValueList& params, Value& result) {
  result = Value::String(StrRef());
  if (params.GetCount() == 0) return;
  const StrRef input = ValueToString(params.GetValue(0));
  const Value replacement = params.GetCount() > 1 ? params.GetValue(1) : Value::String(StrRef());  // held
  IJFunction* fn = replacement.function();
  BaseEngine* engine = self.Engine();
  if (fn && engine) {
    const bool matched = DoTest(run, input);
    result = Value::String(run.re.Replace(input, CallbackReplacer(*engine, *fn, input)));
    if (matched) run.Done(true);
    return;
  }
  const StrRef tmpl = ValueToString(replacement);
  result = Value::String(run.re.ReplaceByTemplate(input, tmpl.view()));
  run.Done(true);
}

// split(input [, limit]): an Array of the pieces; an empty Array without input.
void DoSplit(const Runner& run, TJObject& self, TJValueList& params, Value& result) {
  std::vector<StrRef> texts;
  if (params.GetCount() > 0) {
    const int32_t limit = params.GetCount() > 1 ? ValueToInteger(params.GetValue(1)) : kNoLimit;
    run.re.Split(ValueToString(params.GetValue(0)), texts, limit);
  }
  result = NewArrayOfTexts(self, texts);
}

using Operation = void (*)(const Runner&, TJObject&, TJValueList&, Value&);

void OnObjectOp(Operation op, TJObject& self, TJValueList& params, Value& result) {
  op(Runner(RegExpOf(self)), self, params, result);
}

template <Operation Op>
void OnObject(TJObject& self, TJValueList& params, Value& result) {
  OnObjectOp(Op, self, params, result);
}

// The script methods and the operations behind them, by name, in the order of RegExpMethod.
struct NamedOperation {
  const char* name;
  Operation op;
};
constexpr NamedOperation kOperations[] = {
    {"exec", DoExec}, {"test", DoTest}, {"replace", DoReplace}, {"split", DoSplit}};
static_assert(std::size(kOperations) == static_cast<size_t>(RegExpMethod::Split) + 1);

const NamedOperation* FindOperation(std::string_view name) {
  const auto* op = std::find_if(std::begin(kOperations), std::end(kOperations),
                                [name](const NamedOperation& o) { return name == o.name; });
  return op == std::end(kOperations) ? nullptr : op;
}

}  // namespace

// ---- TJRegExp ----

TJRegExp::TJRegExp(std::shared_ptr<RegexProgramCache> cache) {
  regex_.SetScriptMode(true);
  regex_.SetModifier(2, false);
  regex_.SetProgramCache(std::move(cache));
}

// Spans past the sub-match count are never read, so only those below it are written.
void TJRegExp::RecordMatch(const TRegex& r, const StrRef& subject) {
  if (matched_.cell() != subject.cell()) {
    matched_ = subject;
    single_byte_ = !r.SubjectMayHaveLeadByte();
  }
  sub_count_ = r.SubMatchSpans(spans_);
}

void TJRegExp::ClearMatch() {
  spans_.fill(Span{});
  sub_count_ = 0;
  matched_ = StrRef();
  single_byte_ = false;
}

StrRef TJRegExp::SubMatch(int n) const {
  return single_byte_ ? StrRef::SingleByte(SubMatchView(n)) : StrRef(SubMatchView(n));
}

std::string_view TJRegExp::SubMatchView(int n) const {
  if (n < 0 || n >= sub_count_) return {};
  const Span& s = spans_[static_cast<size_t>(n)];
  if (s.pos < 0) return {};
  return matched_.view().substr(static_cast<size_t>(s.pos), static_cast<size_t>(s.len));
}

StrRef TJRegExp::LeftContext() const { return Cut(matched_, 0, spans_[0].pos < 0 ? 0 : spans_[0].pos); }

StrRef TJRegExp::RightContext() const {
  const int32_t end = LastIndex();
  return end < 0 ? StrRef() : Cut(matched_, end, static_cast<int32_t>(matched_.size()) - end);
}

bool TJRegExp::Exec(const StrRef& input, const std::function<void(std::string_view)>& each) {
  input_ = input;  // holds the text that the matcher reads
  if (!regex_.ExecView(input_.view())) return false;
  do {
    RecordMatch(regex_, input);
    if (each) each(regex_.MatchView(0));
  } while (global && regex_.ExecNext());
  return true;
}

// The replacement loop over the matches of `r`; fill(r, out) appends the replacement of
// the current match.
template <class Fill>
StrRef TJRegExp::ReplaceWith(TRegex& r, const StrRef& input, bool fill_single_byte, Fill fill) {
  input_ = input;
  if (!r.ExecView(input.view())) return input;
  const bool single_byte = fill_single_byte && !r.SubjectMayHaveLeadByte();
  const bool all = global;
  const std::string_view text = input.view();
  // The text is built in a buffer kept for the next call (taken while in use, so that a
  // replacement function that replaces again builds in one of its own).
  thread_local std::string kept;
  std::string out = std::move(kept);
  out.clear();
  out.reserve(text.size() + 16);  // replacements seldom change the length by much
  size_t from = 0;
  do {
    const auto start = static_cast<size_t>(r.MatchPos(0) - 1);
    out.append(text, from, start - from);
    RecordMatch(r, input);
    fill(r, out);
    from = start + static_cast<size_t>(r.MatchLen(0));
  } while (all && r.ExecNext());
  out.append(text, from);
  input_ = input;
  StrRef result = single_byte ? StrRef::SingleByte(out) : StrRef(out);
  if (out.capacity() <= kKeptBuffer) kept = std::move(out);
  return result;
}

StrRef TJRegExp::Replace(const StrRef& input, const Replacer& replacer) {
  TRegex r = regex_;  // the loop's own matcher; the compiled program is shared
  return ReplaceWith(r, input, false, [&](TRegex& match, std::string& out) {
    const StrRef replacement = replacer(match);  // sees this match as the last one
    RecordMatch(match, input);  // and keeps it, whatever the replacer ran meanwhile
    out.append(replacement.view());
  });
}

StrRef TJRegExp::ReplaceByTemplate(const StrRef& input, std::string_view tmpl) {
  // The template's own text and the subject's pieces are all its replacement holds.
  return ReplaceWith(regex_, input, !has_cp932_lead(tmpl),
                     [tmpl](TRegex& match, std::string& out) { match.AppendSubstitute(tmpl, out); });
}

void TJRegExp::Split(const StrRef& input, std::vector<StrRef>& pieces, int32_t limit) {
  pieces.clear();
  regex_.SplitView(input.view(), [&pieces](std::string_view p) { pieces.emplace_back(p); });
  const size_t keep = static_cast<size_t>(limit < 0 ? kNoLimit : limit);
  if (pieces.size() > keep) pieces.resize(keep);
}

void TJRegExp::Load(const Value& first, const Value* flags) {
  if (first.type() == vtRegExp) {
    regex_.SetExpression(first.text());
    SetFlags(first.regexp_flags());
    return;
  }
  regex_.SetExpression(ValueToString(first).view());
  if (!flags) return;
  const StrRef letters = ValueToString(*flags);
  if (letters.CharCount() < 4) SetFlags(letters.view());
}

void TJRegExp::SetFlags(std::string_view letters) {
  bool i = false, m = false;
  global = false;
  for (char c : letters) {
    i |= c == 'i';
    global |= c == 'g';
    m |= c == 'm';
  }
  const int bits = regex_.Modifiers() & ~(rmIgnoreCase | rmMultiLine);
  regex_.SetModifiers(bits | (i ? rmIgnoreCase : 0) | (m ? rmMultiLine : 0));
}

void TJRegExp::Forget() {
  SetFlags("");
  input_ = StrRef();
  ClearMatch();
}

void TJRegExp::Assign(const TJRegExp& source) {
  if (this == &source) return;
  regex_.SetExpression(source.regex_.Expression());
  regex_.SetModifiers(source.regex_.Modifiers());
  global = source.global;
  input_ = source.input_;
  matched_ = source.matched_;
  single_byte_ = source.single_byte_;
  spans_ = source.spans_;
  sub_count_ = source.sub_count_;
}

// ---- TJRegExpObject ----

TJRegExpObject::TJRegExpObject(BaseEngine* engine, const TJValueList* params)
    : TJObject(engine), props_(*this, kRegExpProps) {
  SetObjectName("RegExp");
  RegisterConstants();
  if (TJRegExpSingleton* singleton = SingletonOf(engine)) {
    singleton_ = WeakPtr<TJObject>(singleton->WeakHandle());
    re_.Regex().SetProgramCache(singleton->Cache());
  }
  if (params && params->GetCount() > 0) {
    const Value flags = params->GetCount() > 1 ? params->GetValue(1) : Value();
    re_.Load(params->GetValue(0), params->GetCount() > 1 ? &flags : nullptr);
  }
}

const ClassInfo& TJRegExpObject::Class() const {
  static const ClassInfo info(&TJObject::BaseClass(),
      {{"exec", Guarded<OnObject<DoExec>>}, {"test", Guarded<OnObject<DoTest>>},
       {"replace", Guarded<OnObject<DoReplace>>}, {"split", Guarded<OnObject<DoSplit>>}});
  return info;
}

void TJRegExpObject::RegisterConstants() {
  stale_dollars_ = 0;  // cleared members stay "" until the next match
  if (members().size() == 0) {
    members() = Dollars();
    return;
  }
  for (int d = 0; d < kDollarMembers; ++d) SetDollar(d, {});
}

// The dollar members are the first members unless a script removed one: they are then
// stored in place, without a look-up, and one that already holds the text keeps it.
void TJRegExpObject::SetDollar(int digit, std::string_view text) {
  const auto at = static_cast<size_t>(digit);
  if (DollarInPlace(at)) {
    Value& v = members().entries()[at].value;
    if (v.raw_type() != vtString || v.text() != text) v = Value::String(StrRef(text));
    return;
  }
  StoreMember(Dollars().entries()[at].key, Value::String(StrRef(text)));
}

bool TJRegExpObject::DollarInPlace(size_t digit) {
  const std::span<const PropertyMap::Entry> entries = members().entries();
  return digit < entries.size() && entries[digit].key.cell() == Dollars().entries()[digit].key.cell() &&
         !entries[digit].removed();
}

StrRef TJRegExpObject::ToString(const Value*) {
  std::string out = "/" + re_.Regex().Expression() + "/";
  if (re_.Regex().GetModifier(1)) out += 'i';
  if (re_.global) out += 'g';
  if (re_.Regex().GetModifier(5)) out += 'm';
  return out;
}

std::string_view TJRegExpObject::DollarText(int digit) const {
  return digit < re_.SubMatchCount() ? re_.SubMatchView(digit) : std::string_view();
}

void TJRegExpObject::CopyDollars() {
  stale_dollars_ = 0;
  for (int d = 0; d < kDollarMembers; ++d) SetDollar(d, DollarText(d));
}

void TJRegExpObject::RefreshDollar(int digit) {
  const auto bit = static_cast<uint16_t>(1u << digit);
  if (!(stale_dollars_ & bit)) return;
  stale_dollars_ = static_cast<uint16_t>(stale_dollars_ & ~bit);
  SetDollar(digit, DollarText(digit));
}

// Dollar members that a script removed come back with the next match: then at once, so
// that every way of listing the members sees them. While any member is still stale since
// the last match they all stand in place, as every change of the members refreshes them first.
void TJRegExpObject::ShowMatch(const TJRegExp& source) {
  re_.Assign(source);
  constexpr auto kAll = static_cast<uint16_t>((1u << kDollarMembers) - 1);
  if (stale_dollars_ != 0 || DollarsInPlace()) stale_dollars_ = kAll;
  else CopyDollars();
}

bool TJRegExpObject::DollarsInPlace() {
  for (size_t d = 0; d < static_cast<size_t>(kDollarMembers); ++d)
    if (!DollarInPlace(d)) return false;
  return true;
}

// A dollar member in place is read from its slot at once: no property and no other member
// has its name.
bool TJRegExpObject::GetValueImpl(const StrRef& name, Value& out, const Value* param) {
  const std::string_view n = name.view();
  if (n.size() == 2 && n[0] == '$' && n[1] >= '0' && n[1] <= '9') {
    const int digit = n[1] - '0';
    RefreshDollar(digit);
    if (!Dead() && DollarInPlace(static_cast<size_t>(digit))) {
      out = members().entries()[static_cast<size_t>(digit)].value;
      return true;
    }
  }
  return TJObject::GetValueImpl(name, out, param);
}

bool TJRegExpObject::SetValueImpl(const StrRef& name, const Value& v, const Value* param) {
  RefreshDollars();
  return TJObject::SetValueImpl(name, v, param);
}

bool TJRegExpObject::HasKey(const StrRef& name) {
  RefreshDollars();
  return TJObject::HasKey(name);
}

bool TJRegExpObject::RemoveKey(const StrRef& name) {
  RefreshDollars();
  return TJObject::RemoveKey(name);
}

void TJRegExpObject::GetPropertyNames(std::vector<StrRef>& out) {
  RefreshDollars();
  TJObject::GetPropertyNames(out);
}

void TJRegExpObject::GetMethodNames(std::vector<StrRef>& out) {
  RefreshDollars();
  TJObject::GetMethodNames(out);
}

void TJRegExpObject::Assign(const TJRegExpObject& source) { ShowMatch(source.re_); }

bool TJRegExpObject::ScriptTest(const StrRef& input) { return DoTest(Runner(*this), input); }

// ---- the singleton ----

TJRegExpSingleton::TJRegExpSingleton(BaseEngine* engine)
    : TJRegExpObject(engine, nullptr), cache_(std::make_shared<RegexProgramCache>()) {
  re_.Regex().SetProgramCache(cache_);
}

bool TJRegExpSingleton::CaseTest(const Value& label, const Value& subject) {
  return GuardedCall([&] {
    const StrRef text = ValueToString(subject);
    if (TJObject* obj = label.object(); obj && (obj->ClassFlags() & kRegExpObjectClass))
      return static_cast<TJRegExpObject*>(obj)->ScriptTest(text);
    re_.Load(label, nullptr);
    return ScriptTest(text);
  });
}

bool TJRegExpSingleton::HasLiteralMethod(std::string_view name) const { return FindOperation(name) != nullptr; }

void TJRegExpSingleton::CallLiteralMethod(const Value& literal, const StrRef& name, TJValueList& params,
                                          Value& result) {
  const NamedOperation* op = FindOperation(name.view());
  result = op ? RunRegExpMethod(*this, literal, nullptr, static_cast<RegExpMethod>(op - kOperations), params)
              : Value();
}

// Spares kept by the pool: one for each of the patterns used last.
constexpr size_t kSpareRegExps = 8;

TJRegExpSingleton::Lease::Lease(TJRegExpSingleton& owner, std::string_view pattern) : owner_(owner) {
  auto& spare = owner.spare_;
  auto it = std::find_if(spare.rbegin(), spare.rend(),
                         [pattern](const std::unique_ptr<TJRegExp>& r) { return r->Regex().Expression() == pattern; });
  if (it == spare.rend() && (spare.empty() || spare.size() < kSpareRegExps)) {
    re_ = std::make_unique<TJRegExp>(owner.cache_);
    return;
  }
  if (it == spare.rend()) it = std::prev(spare.rend());  // the one used least recently
  re_ = std::move(*it);
  spare.erase(std::next(it).base());
  re_->Forget();
}

TJRegExpSingleton::Lease::~Lease() {
  re_->SetInput(StrRef());  // the subject is not kept alive by a spare
  owner_.spare_.push_back(std::move(re_));
}

void TJRegExpSingleton::Reset() {
  Clear();
  re_ = TJRegExp(cache_);
}

Value RunRegExpMethod(TJObject& self, const Value& regexp, const Value* flags, RegExpMethod method,
                      TJValueList& params, int32_t* index) {
  Value result;
  const NamedOperation* op = &kOperations[static_cast<size_t>(method)];
  const auto on_object = [&](TJObject& re) {
    GuardedCall([&] { OnObjectOp(op->op, re, params, result); });
    if (index) *index = RegExpOf(re).State().Index();
    return result;
  };
  if (TJObject* object = regexp.object(); object && (object->ClassFlags() & kRegExpObjectClass))
    return on_object(*object);
  BaseEngine* engine = self.Engine();
  TJRegExpSingleton* singleton = SingletonOf(engine);  // only a TJEngine has one
  if (singleton && !static_cast<TJEngine*>(engine)->OnNewObject) {
    const StrRef pattern = regexp.raw_type() == vtRegExp ? StrRef() : ValueToString(regexp);
    TJRegExpSingleton::Lease lease(*singleton, regexp.raw_type() == vtRegExp ? regexp.text() : pattern.view());
    GuardedCall([&] {
      (*lease).Load(regexp, flags);
      op->op(Runner(*lease, singleton), self, params, result);
    });
    if (index) *index = (*lease).Index();
    return result;
  }
  TJValueList args{regexp};
  if (flags) args.Add(*flags);
  const Value made =
      engine ? engine->Factory().Create("RegExp", &args) : Value::Object(new TJRegExpObject(nullptr, &args));
  if (TJObject* re = made.object(); re && (re->ClassFlags() & kRegExpObjectClass)) return on_object(*re);
  return result;
}

void RegisterRegExp(TJEngine& engine) {
  engine.RegisterObjectClass("RegExp", [](BaseEngine* e, TJValueList* p) -> TJObject* {
    return new TJRegExpObject(e, p);
  });
  engine.SetRegExp(new TJRegExpSingleton(&engine));
}

}  // namespace kestrin::script
