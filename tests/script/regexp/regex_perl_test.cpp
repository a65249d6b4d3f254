// TRegex against Perl on the subset where both define the same matches: a seeded generator of
// patterns and subjects, and a hand table of patterns and subjects, CP932 text included.
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <sstream>

#include "base/cp932.h"
#include "script/regexp/perl_oracle.h"
#include "script/regexp/regex.h"

namespace kestrin::test {
namespace {

using script::rmGreedy;
using script::rmIgnoreCase;
using script::rmMultiLine;
using script::rmRussian;
using script::rmSingleLine;

constexpr int kDefaults = rmRussian | rmSingleLine | rmGreedy;

// A TRegex pattern and Perl's spelling of it.
struct Text {
  std::string ours, perl;
  bool width = false;  // cannot match empty
  void Append(const Text& t) {
    ours += t.ours;
    perl += t.perl;
  }
};

// Random patterns and subjects of the common subset: literals over a, b, c, 0, 1, blank,
// CR, LF and a few CP932 characters, '.', sets, classes, groups, alternation, quantifiers,
// back-references and anchors. Only operands that cannot match empty get '*', '+' or braces.
class Generator {
public:
  Generator(uint32_t seed, bool script, int modifiers) : rng_(seed), script_(script), modifiers_(modifiers) {}

  RegexCase Next() {
    groups_ = 0;
    uncompared_ = 0;
    closed_.clear();
    const Text t = Alternation(0);
    RegexCase c;
    c.pattern = t.ours;
    c.perl_pattern = t.perl;
    c.modifiers = modifiers_;
    c.script = script_;
    c.uncompared_groups = uncompared_;
    c.subject = Subject();
    if (R(3) == 0) c.offset = CharStart(c.subject, static_cast<size_t>(R(static_cast<int>(c.subject.size()) + 1)));
    return c;
  }

private:
  int R(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
  bool LfOnly() const { return (modifiers_ & rmMultiLine) || !(modifiers_ & rmSingleLine); }

  std::vector<std::string> PatternChars() const {
    std::vector<std::string> chars{"a", "b", "c", "0", "1", " ", "\xB1"};
    if (script_) chars.insert(chars.end(), {"\x83\x41", "\x83\x5C", "\x95\x5C"});
    return chars;
  }

  Text Alternation(int depth) {
    Text t = Sequence(depth);
    if (R(4) == 0) {
      const Text other = Sequence(depth);
      t.ours += "|" + other.ours;
      t.perl += "|" + other.perl;
      t.width = t.width && other.width;
    }
    return t;
  }

  Text Sequence(int depth) {
    Text t;
    const int n = 1 + R(3);
    for (int k = 0; k < n; ++k) {
      const Text piece = Piece(depth);
      t.Append(piece);
      t.width = t.width || piece.width;
    }
    return t;
  }

  Text Piece(int depth) {
    const int groups_before = groups_;
    Text t = Atom(depth);
    if (R(3) == 0) return t;
    // Perl does not restore the groups inside a repeated group on backtracking, nor keep
    // the last participating iteration of one (see the table of differences): their
    // positions are not compared.
    for (int g = groups_before + 2; g <= groups_; ++g) uncompared_ |= 1u << g;
    static const char* const kQuantifiers[] = {"*", "+", "?", "{2}", "{1,}", "{0,2}", "{1,3}"};
    const std::string q = kQuantifiers[t.width ? R(7) : 2];
    const bool lazy = R(4) == 0;
    t.ours += q + (lazy ? "?" : "");
    t.perl += q + ((lazy || !(modifiers_ & rmGreedy)) ? "?" : "");
    t.width = t.width && (q == "+" || q == "{2}" || q == "{1,}" || q == "{1,3}");
    return t;
  }

  Text Atom(int depth) {
    const auto chars = PatternChars();
    switch (R(16)) {
      case 0: return {".", ".", true};
      case 1: return Set();
      case 2: {
        static const char* const kClasses[] = {"\\d", "\\w", "\\s", "\\D", "\\W", "\\S"};
        const std::string c = kClasses[R(6)];
        return {c, c, true};
      }
      case 3:
      case 4:
        if (depth < 2 && groups_ < 4) {
          ++groups_;
          const int number = groups_;
          Text inner = Alternation(depth + 1);
          if (depth == 0) closed_.push_back(number);
          return {"(" + inner.ours + ")", "(" + inner.perl + ")", inner.width};
        }
        break;
      case 5:
        if (!closed_.empty()) {
          const std::string n = std::to_string(closed_[static_cast<size_t>(R(static_cast<int>(closed_.size())))]);
          return {"\\" + n, "\\g{" + n + "}", true};  // Perl would read \1 and a digit after it as one number
        }
        break;
      case 6: {
        static const char* const kAnchors[] = {"^", "$", "\\b", "\\B"};
        const std::string a = kAnchors[R(4)];
        const std::string perl = (a == "$" && !(modifiers_ & rmMultiLine)) ? "\\z" : a;
        return {a, perl, false};
      }
      case 7:
        return {"\\n", "\\n", true};
      default:
        break;
    }
    const std::string c = chars[static_cast<size_t>(R(static_cast<int>(chars.size())))];
    return {c, c, true};
  }

  Text Set() {
    std::vector<std::string> members{"a", "b", "0", " ", "a-c", "0-1", "\\d", "\\w", "\\s", "\xB1"};
    if (script_) members.insert(members.end(), {"\x83\x41", "\x95\x5C", "\x83\x41-\x83\x5C"});
    std::string s = R(3) == 0 ? "[^" : "[";
    const int n = 1 + R(3);
    for (int k = 0; k < n; ++k) s += members[static_cast<size_t>(R(static_cast<int>(members.size())))];
    s += "]";
    return {s, s, true};
  }

  std::string Subject() {
    std::vector<std::string> chars{"a", "b", "c", "A", "B", "0", "1", " ", "\n", "\xB1"};
    if (!LfOnly()) chars.push_back("\r");
    if (script_) chars.insert(chars.end(), {"\x83\x41", "\x83\x5C", "\x95\x5C"});
    std::string s;
    const int n = R(11);
    for (int k = 0; k < n; ++k) s += chars[static_cast<size_t>(R(static_cast<int>(chars.size())))];
    // Perl's /m knows no line start after a newline that ends the text; TRegex has one.
    while ((modifiers_ & rmMultiLine) && !s.empty() && s.back() == '\n') s.pop_back();
    return s;
  }

  size_t CharStart(const std::string& s, size_t at) const {
    size_t k = 0;
    while (k < at) k += script_ && is_cp932_lead(static_cast<unsigned char>(s[k])) ? 2 : 1;
    return k;
  }

  std::mt19937 rng_;
  bool script_;
  int modifiers_;
  int groups_ = 0;
  unsigned uncompared_ = 0;
  std::vector<int> closed_;  // top-level groups already closed: back-references may name them
};

// An answer with the positions of the given groups replaced by '*', and trailing groups that
// did not take part dropped.
std::string MaskGroups(const std::string& answer, unsigned groups) {
  std::istringstream in(answer);
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  for (size_t g = 1; 2 * g + 1 < words.size(); ++g)
    if (groups & (1u << g)) words[2 * g] = words[2 * g + 1] = "*";
  while (words.size() > 2 && (words.back() == "-1" || words.back() == "*")) words.pop_back();
  std::string out;
  for (const std::string& w : words) out += (out.empty() ? "" : " ") + w;
  return out;
}

// Runs the cases through both engines and reports each disagreement.
void ExpectAgreement(const std::vector<RegexCase>& cases) {
  const std::vector<std::string> perl = AskPerl(cases);
  ASSERT_EQ(perl.size(), cases.size()) << "perl answered " << perl.size() << " of " << cases.size() << " cases";
  int reported = 0;
  for (size_t k = 0; k < cases.size(); ++k) {
    const std::string ours = AskTRegex(cases[k]);
    if (MaskGroups(ours, cases[k].uncompared_groups) == MaskGroups(perl[k], cases[k].uncompared_groups)) continue;
    ADD_FAILURE() << Describe(cases[k]) << "\n  TRegex: " << ours << "\n  Perl:   " << perl[k];
    if (++reported == 20) return;
  }
}

TEST(RegexPerlOracle, SeededPatternsAgreeWithPerl) {
  KESTRIN_REQUIRE_PERL();
  const int modes[] = {kDefaults, kDefaults | rmIgnoreCase, kDefaults | rmMultiLine, kDefaults & ~rmSingleLine,
                       kDefaults & ~rmGreedy};
  std::vector<RegexCase> cases;
  uint32_t seed = 1;
  for (bool script : {false, true})
    for (int mods : modes) {
      Generator gen(seed++, script, mods);
      for (int k = 0; k < 1000; ++k) cases.push_back(gen.Next());
    }
  ExpectAgreement(cases);
}

TEST(RegexPerlOracle, HandTableAgreesWithPerl) {
  KESTRIN_REQUIRE_PERL();
  struct Row {
    const char* pattern;
    bool script;
    int modifiers;
  };
  // Patterns of the common subset; each is tried on every subject below.
  const Row rows[] = {
      {"a(b|c)*d", false, kDefaults},
      {"(a|ab)(c|bcd)(d*)", false, kDefaults},
      {"^(\\w+)\\s+(\\w+)$", false, kDefaults},
      {"(\\d+)-(\\d+)", false, kDefaults},
      {"[^ ]+@[a-z]+\\.(org|com)", false, kDefaults},
      {"(a+)(b+)?\\2", false, kDefaults},
      {"([ab])\\1", false, kDefaults | rmIgnoreCase},
      {"x*", false, kDefaults},
      {"\\bab", false, kDefaults},
      {"b$", false, kDefaults | rmMultiLine},
      {"^b", false, kDefaults | rmMultiLine},
      {"a.c", false, kDefaults & ~rmSingleLine},
      {"(a|b)*?c", false, kDefaults},
      {"a{2,3}?", false, kDefaults},
      {"\x95\x5C\x8E\xA6", true, kDefaults},                   // "表示": trail byte 5C is no backslash
      {"\x83\x5C" "d", true, kDefaults},                       // "ソd"
      {"\x83\x41*", true, kDefaults},                          // "ア*" repeats the whole character
      {"[\x83\x40-\x83\x93]+", true, kDefaults},               // [ァ-ン]
      {"[\x82\x4F-\x82\x58]+", true, kDefaults},               // [０-９]
      {"A", true, kDefaults},                                  // never the trail byte of "ア"
      {".\x83\x41", true, kDefaults},
      {"[^a]b", true, kDefaults},
      {"\\W+", true, kDefaults},
      {"(\x95\x5C|\x83\x5C)+", true, kDefaults},
      {"\\b\x83\x41", true, kDefaults},
      {"a.", true, kDefaults | rmIgnoreCase},
      // One byte class repeated, found without the backtracking machine unless lead bytes occur.
      {"\\d+", false, kDefaults},
      {"(\\d+)", true, kDefaults},
      {"[a-z]{2,3}", false, kDefaults},
      {"(b{2})", false, kDefaults},
      {"B+", false, kDefaults | rmIgnoreCase},
      {"[^ ]+", true, kDefaults},
  };
  std::vector<RegexCase> cases;
  for (const Row& row : rows)
    for (const std::string& subject : HandSubjects()) {
      RegexCase c;
      c.pattern = row.pattern;
      c.perl_pattern = PerlPattern(row.pattern, row.script, row.modifiers & rmMultiLine);
      c.modifiers = row.modifiers;
      c.script = row.script;
      c.subject = subject;
      cases.push_back(c);
    }
  // Searches from later offsets as well, as global matching makes them.
  for (const char* pattern : {"\\d+", "(\\d+)", "[a-z]{2,3}", "(b{2})"})
    for (const std::string& subject : HandSubjects())
      for (size_t offset = 1; offset <= subject.size(); ++offset) {
        RegexCase c;
        c.pattern = pattern;
        c.perl_pattern = PerlPattern(pattern, false, false);
        c.modifiers = kDefaults;
        c.subject = subject;
        c.offset = offset;
        cases.push_back(c);
      }
  ExpectAgreement(cases);
}

// Greedy repeats that nothing after them can start with keep no point to resume from; those
// that share a character with what follows give characters back. Both against Perl, on log
// lines and on text where what follows fails.
TEST(RegexPerlOracle, GreedyRepeatsBeforeWhatFollowsAgreeWithPerl) {
  KESTRIN_REQUIRE_PERL();
  struct Row {
    const char* pattern;
    bool script;
  };
  const Row rows[] = {
      {"^(\\d+)-(\\d+)-(\\d+) (\\S+) ([A-Z]+)", false},
      {"^(\\d{4})-(\\d\\d)-(\\d\\d) (\\d\\d):(\\d\\d):(\\d\\d) (DEBUG|INFO|WARN|ERROR) (.*)$", true},
      {"(\\d+)x", false},
      {"(\\d+)\\d", false},
      {"(\\d+)(\\d\\d)", false},
      {"a+ab", false},
      {"(a+)(aa)b", false},
      {"([a-z]+)[0-9]", false},
      {"x*y", false},
      {"(\\S+) ", true},
      {"[^a]+a", true},
      {"(a)\\1*$", false},
      {"(.*)$", true},
  };
  const char* const subjects[] = {
      "2026-03-05 12:34:56 INFO disk at 91% #7", "2026-03-05 12:34:56 NOTE x", "    at worker 3 frame 5",
      "12-34-56 x9 AB", "123y 45x", "12345", "aab aaab", "aaaab", "abc def9", "A\x83\x61", ("\x83\x61" "a"), "aaa", "aab", "xxy",
      "\x95\x5C\x83\x5C x",
  };
  std::vector<RegexCase> cases;
  for (const Row& row : rows)
    for (const char* subject : subjects) {
      RegexCase c;
      c.pattern = row.pattern;
      c.perl_pattern = PerlPattern(row.pattern, row.script, false);
      c.modifiers = kDefaults;
      c.script = row.script;
      c.subject = subject;
      cases.push_back(c);
    }
  ExpectAgreement(cases);
}

}  // namespace
}  // namespace kestrin::test
