// Replacement templates, splitting at matches, and the one-shot helpers of the protocol code.
#include <functional>
#include <limits>

#include "script/regexp/regex_program.h"

namespace kestrin::script {
namespace {

// A sub-match number; numbers too large for a group saturate (they insert nothing).
constexpr int kNoGroup = std::numeric_limits<int>::max();

bool IsGroupDigit(char c) { return c >= '0' && c <= '9'; }

size_t ReadNumber(std::string_view t, size_t k, int* number) {
  const size_t from = k;
  int v = 0;
  for (; k < t.size() && IsGroupDigit(t[k]); ++k) v = v < TRegex::kSubMatches ? v * 10 + (t[k] - '0') : kNoGroup;
  *number = v;
  return k - from;
}

// The reference after a '$' at t[k]: "&", digits, "{&}", "{digits}" or "{}". Returns the
// bytes it takes, 0 when there is none.
size_t ReadReference(std::string_view t, size_t k, int* group) {
  if (k >= t.size()) return 0;
  if (t[k] == '&') {
    *group = 0;
    return 1;
  }
  if (IsGroupDigit(t[k])) return ReadNumber(t, k, group);
  if (t[k] != '{') return 0;
  size_t used = 1;
  *group = 0;
  if (k + 1 < t.size() && t[k + 1] == '&')
    used = 2;
  else
    used += ReadNumber(t, k + 1, group);
  if (k + used >= t.size() || t[k + used] != '}') return 0;
  return used + 1;
}

// The end of the run of characters from t[k] that stand for themselves: up to the next '$'
// or backslash that is a character of its own (in script mode not the trail byte of a
// double-byte character).
size_t PlainRun(std::string_view t, size_t k, bool script) {
  while (k < t.size()) {
    const auto c = static_cast<unsigned char>(t[k]);
    if (c == '$' || c == '\\') break;
    k += script && is_cp932_lead(c) && k + 1 < t.size() ? 2 : 1;
  }
  return k;
}

}  // namespace

std::string TRegex::Substitute(std::string_view tmpl) {
  std::string out;
  AppendSubstitute(tmpl, out);
  return out;
}

void TRegex::AppendSubstitute(std::string_view tmpl, std::string& out) {
  EnsureProgram();
  if (!has_input_) Error(reeNoInputStringSpecified);
  const bool script = settings_.script_mode;
  const auto char_len = [&](size_t k) {
    return script && is_cp932_lead(static_cast<unsigned char>(tmpl[k])) && k + 1 < tmpl.size() ? 2 : 1;
  };
  // Room for the template and the whole match, which most replacements stay within.
  out.reserve(out.size() + tmpl.size() + MatchView(0).size());
  for (size_t k = 0; k < tmpl.size();) {
    const size_t run = PlainRun(tmpl, k, script);
    if (run > k) {
      out.append(tmpl.data() + k, run - k);
      k = run;
      continue;
    }
    const char c = tmpl[k];
    if (c == '\\' && k + 1 < tmpl.size()) {
      const size_t len = char_len(k + 1);
      out.append(tmpl, k + 1, len);
      k += 1 + len;
      continue;
    }
    int group = 0;
    const size_t used = c == '$' ? ReadReference(tmpl, k + 1, &group) : 0;
    if (used > 0) {
      const std::string_view text = MatchView(group < kSubMatches ? group : -1);
      out.append(text.data(), text.size());
      k += 1 + used;
      continue;
    }
    out += c;  // a '$' that names nothing, or a backslash at the end
    ++k;
  }
}

namespace {

// After the first search over the subject (`found` its answer): each piece between matches.
void EachPiece(TRegex& r, bool found, const std::function<void(std::string_view)>& piece) {
  const std::string_view subject = r.InputString();
  if (!found) {
    piece(subject);
    return;
  }
  size_t from = 0;
  do {
    const size_t start = static_cast<size_t>(r.MatchPos(0) - 1);
    piece(subject.substr(from, start - from));
    from = start + static_cast<size_t>(r.MatchLen(0));
  } while (r.ExecNext());
  piece(subject.substr(from));
}

}  // namespace

void TRegex::Split(std::string_view input, std::vector<std::string>& pieces) {
  EachPiece(*this, Exec(input), [&pieces](std::string_view p) { pieces.emplace_back(p); });
}

void TRegex::SplitView(std::string_view input, const std::function<void(std::string_view)>& piece) {
  EachPiece(*this, ExecView(input), piece);
}

bool ExecRegex(std::string_view pattern, std::string_view input) {
  TRegex r;
  r.SetExpression(pattern);
  return r.Exec(input);
}

void SplitRegex(std::string_view pattern, std::string_view input, std::vector<std::string>& pieces) {
  pieces.clear();
  TRegex r;
  r.SetExpression(pattern);
  r.Split(input, pieces);
}

}  // namespace kestrin::script
