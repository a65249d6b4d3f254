// RegExp: TJRegExp adapts TRegex to scripts (the global flag, loops over the whole input,
// replacement by template or callback, limited splits and the last-match state), and
// TJRegExpObject is the script class "RegExp" built on it. One RegExp per engine is its
// singleton: it shows the latest match of any RegExp and tests regex case labels.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "script/builtins/builtin_props.h"
#include "script/core/object.h"
#include "script/core/singletons.h"
#include "script/regexp/regex.h"

namespace kestrin::script {

class TJEngine;

class TJRegExp {
public:
  // Script mode (CP932 characters) with modifier r off; `cache` shares compiled programs.
  explicit TJRegExp(std::shared_ptr<RegexProgramCache> cache = nullptr);

  TRegex& Regex() { return regex_; }
  const TRegex& Regex() const { return regex_; }
  bool global = false;

  // The subject of the last operation.
  const StrRef& Input() const { return input_; }
  void SetInput(StrRef input) { input_ = std::move(input); }

  // Pattern and flags as `new RegExp(first [, flags])` takes them: a literal brings its own
  // flags; a flags text of four or more characters is ignored as a whole.
  void Load(const Value& first, const Value* flags);
  // Flags i, g and m: each letter present sets its flag, each absent clears it.
  void SetFlags(std::string_view letters);
  // Back to a new RegExp's state before Load: no input, no match, no flags.
  void Forget();

  // Searches `input` and records the first match and, with the global flag, every later
  // one; `each` (when given) receives their whole-match texts as they are found. The answer
  // is that of the first search; a failed search leaves the last recorded match as it was.
  bool Exec(const StrRef& input, const std::function<void(std::string_view)>& each = {});

  // The text that replaces one match, from the matcher that found it.
  using Replacer = std::function<StrRef(TRegex& match)>;
  // `input` with its first match (every match with the global flag) replaced. The loop
  // runs its own copy of the matcher, so a replacer that uses this object again cannot
  // disturb it; afterwards the state describes the last match replaced.
  StrRef Replace(const StrRef& input, const Replacer& replacer);
  // The same with a replacement template ("$1", "$&", ...), which runs no script.
  StrRef ReplaceByTemplate(const StrRef& input, std::string_view tmpl);
  // The pieces of `input` between matches, at most `limit` of them (negative: no limit).
  void Split(const StrRef& input, std::vector<StrRef>& pieces, int32_t limit);

  void ClearMatch();
  // Copies pattern, modifiers, global flag, input and last match.
  void Assign(const TJRegExp& source);

  // The last match; texts are cut from its subject only when read.
  int32_t Index() const { return spans_[0].pos; }  // 0-based byte offset, -1 when none
  int32_t LastIndex() const { return spans_[0].pos < 0 ? -1 : spans_[0].pos + spans_[0].len; }
  StrRef LastMatch() const { return SubMatch(0); }
  StrRef LeftContext() const;
  StrRef RightContext() const;
  // The text of the highest-numbered group that took part, "" when none did.
  StrRef LastParen() const { return sub_count_ > 1 ? SubMatch(sub_count_ - 1) : StrRef(); }
  // Sub-match 0 (the whole match) and the groups up to the highest that took part.
  int SubMatchCount() const { return sub_count_; }
  StrRef SubMatch(int n) const;
  // The same without a copy; valid while the subject is held.
  std::string_view SubMatchView(int n) const;

private:
  // `fill_single_byte`: fill adds no lead byte where the subject holds none.
  template <class Fill>
  StrRef ReplaceWith(TRegex& r, const StrRef& input, bool fill_single_byte, Fill fill);

  using Span = TRegex::Span;  // into matched_
  void RecordMatch(const TRegex& r, const StrRef& subject);

  TRegex regex_;
  StrRef input_;
  StrRef matched_;  // the subject that the recorded spans point into
  bool single_byte_ = false;  // the subject holds no lead byte: its texts count their bytes
  std::array<Span, TRegex::kSubMatches> spans_{};
  int sub_count_ = 0;
};

class TJRegExpObject : public TJObject {
public:
  // new RegExp(pattern [, flags]) or new RegExp(/literal/). With an engine that has a
  // RegExp singleton, every match is also shown there and exec() without an argument
  // reads the singleton's input.
  TJRegExpObject(BaseEngine* engine, const TJValueList* params);
  const ClassInfo& Class() const override;
  uint32_t ClassFlags() const override { return kRegExpObjectClass; }
  PublishedProperties* Published() override { return &props_; }
  // The dollar members "$0" to "$9", each "".
  void RegisterConstants() override;
  // "/" + source + "/" and the flags i, g, m in that order.
  StrRef ToString(const Value*) override;
  // Every access to the members first brings the dollar members up to the match last shown
  // (a read of one dollar member brings that one only).
  bool GetValueImpl(const StrRef& name, Value& out, const Value* param) override;
  bool SetValueImpl(const StrRef& name, const Value& v, const Value* param) override;
  bool HasKey(const StrRef& name) override;
  bool RemoveKey(const StrRef& name) override;
  void GetPropertyNames(std::vector<StrRef>& out) override;
  void GetMethodNames(std::vector<StrRef>& out) override;

  TJRegExp& State() { return re_; }
  // Copies the other object's state and refreshes the dollar members.
  void Assign(const TJRegExpObject& source);

  // The script's test: the search runs, the dollar members take the sub-matches ("" past
  // the last), and the singleton is told.
  bool ScriptTest(const StrRef& input);
  // The engine's singleton, which shows this object's matches; nil for the singleton itself.
  TJRegExpObject* Singleton() const { return static_cast<TJRegExpObject*>(singleton_.get()); }
  // "$0" to "$9" from the last match: sub-match d, or "" past the last.
  void CopyDollars();
  // Takes the pattern, flags, input and last match of `source`: how the singleton shows a
  // match. Its dollar members follow when the object's members are next used (a read of
  // one dollar member refreshes that one only), since the singleton shows every match a
  // script makes and few of them are ever read.
  void ShowMatch(const TJRegExp& source);

protected:

  TJRegExp re_;

private:
  void SetDollar(int digit, std::string_view text);
  // The text of "$digit" after the last match: sub-match digit, or "" past the last.
  std::string_view DollarText(int digit) const;
  // Whether member `digit` of the list is "$digit" and not removed.
  bool DollarInPlace(size_t digit);
  // Whether "$0" to "$9" are the first members and none is removed: refreshing them then
  // changes their values, never which members there are.
  bool DollarsInPlace();
  void RefreshDollars() {
    if (stale_dollars_) CopyDollars();
  }
  // Before a read of "$digit": refreshes it when it is stale.
  void RefreshDollar(int digit);

  // Bit d: a match was shown and "$d" not yet refreshed; set only while the dollar members
  // stand in place.
  uint16_t stale_dollars_ = 0;

  WeakPtr<TJObject> singleton_;  // nil for the singleton itself and without an engine
  PropTable props_;
};

// The engine's RegExp object. It owns the compile cache that every RegExp of the engine
// shares, so a literal used in a loop (a fresh object each time) compiles once.
class TJRegExpSingleton final : public TJRegExpObject, public RegExpSingleton {
public:
  explicit TJRegExpSingleton(BaseEngine* engine);
  const std::shared_ptr<RegexProgramCache>& Cache() const { return cache_; }

  // A RegExp that no script can see, for the pattern of a String method given as text or
  // literal: taken from a pool (a replacement function may need another meanwhile), in the
  // state of a new RegExp, and given back when the lease ends. The pool keeps a few, one a
  // pattern, so a pattern used again finds its compiled program in place.
  class Lease {
  public:
    Lease(TJRegExpSingleton& owner, std::string_view pattern);
    ~Lease();
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;
    TJRegExp& operator*() const { return *re_; }

  private:
    TJRegExpSingleton& owner_;
    std::unique_ptr<TJRegExp> re_;
  };

  // RegExpSingleton.
  TJObject& Object() override { return *this; }
  bool CaseTest(const Value& label, const Value& subject) override;
  bool HasLiteralMethod(std::string_view name) const override;
  void CallLiteralMethod(const Value& literal, const StrRef& name, TJValueList& params, Value& result) override;
  void Reset() override;

private:
  std::shared_ptr<RegexProgramCache> cache_;
  std::vector<std::unique_ptr<TJRegExp>> spare_;
};

// The RegExp methods that other natives run: exec, test, replace and split.
enum class RegExpMethod : uint8_t { Exec, Test, Replace, Split };

// RegExp method `method` on `regexp` (a RegExp object, else a pattern with `flags` when
// given) with `params` (the subject first); `index` receives the byte offset of the RegExp's
// last match afterwards. A pattern runs on a transient RegExp when the engine has a
// singleton and watches no new objects, else on a new RegExp object. Undefined when no
// RegExp can be made.
Value RunRegExpMethod(TJObject& self, const Value& regexp, const Value* flags, RegExpMethod method,
                      TJValueList& params, int32_t* index = nullptr);

// The String methods that work through a RegExp: match, replace, search and split.
void StringMatch(TJObject& self, TJValueList& params, Value& result);
void StringReplace(TJObject& self, TJValueList& params, Value& result);
void StringSearch(TJObject& self, TJValueList& params, Value& result);
void StringSplit(TJObject& self, TJValueList& params, Value& result);

// Registers "RegExp" and gives the engine its RegExp singleton.
void RegisterRegExp(TJEngine& engine);

}  // namespace kestrin::script
