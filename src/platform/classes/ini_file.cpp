// TMemIniFile: parsing the lines into sections and entries, the edits, and the atomic
// write-back.
#include "platform/classes/ini_file.h"

#include <sys/stat.h>

#include <cerrno>

#include "base/text_file.h"

namespace kgui {
namespace {

// Only space and tab count as blanks, so Trim leaves any other whitespace (a form feed, say)
// inside names and values.
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

bool IsComment(std::string_view trimmed) { return !trimmed.empty() && (trimmed[0] == ';' || trimmed[0] == '#'); }

// Only the first and last trimmed characters are checked, so "[a]b]" names the section "a]b" and
// "[]" names the section with an empty name.
bool IsHeader(std::string_view trimmed) { return trimmed.size() >= 2 && trimmed.front() == '[' && trimmed.back() == ']'; }

bool HasLineBreak(std::string_view s) { return s.find_first_of("\r\n") != std::string_view::npos; }

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

// Text files hold no NUL; a UTF-16 file (with its mark, or of ASCII without) holds them or
// begins with its mark.
bool IsText(std::string_view text) {
  return text.find('\0') == std::string_view::npos && !text.starts_with("\xFF\xFE") && !text.starts_with("\xFE\xFF");
}

}  // namespace

TMemIniFile::TMemIniFile(std::string file_name, kestrin::TextCompare compare)
    : file_name_(std::move(file_name)), compare_(compare ? compare : kestrin::compare_text_cp932) {}

void TMemIniFile::Load() {
  struct stat st;
  // Only a missing file or folder gives an empty INI; any other stat failure falls through to the
  // read, which reports its own error.
  if (::stat(file_name_.c_str(), &st) != 0 && (errno == ENOENT || errno == ENOTDIR)) return SetText("");
  std::string text, error;
  // Asking for at most one byte past the limit lets the size check below tell a file at the limit
  // from a larger one.
  if (!kestrin::read_regular_file(file_name_, text, &error, kMaxIniFileBytes + 1)) throw EIniFileError(error);
  if (text.size() > kMaxIniFileBytes) throw EIniFileError("INI file too large: " + file_name_);
  SetText(text);
}

void TMemIniFile::SetText(std::string_view text) {
  preamble_.clear();
  sections_.clear();
  // The mark is stripped before splitting so that it does not stick to the first line and hide a
  // header there; Text() writes it back from byte_order_mark_.
  byte_order_mark_ = text.starts_with(kUtf8Mark);
  if (byte_order_mark_) text.remove_prefix(kUtf8Mark.size());
  // The lines are parsed whatever this gives; a false value only stops UpdateFile.
  text_ = IsText(text);
  for (const std::string& raw : kestrin::split_lines(text)) {
    const std::string_view t = Trim(raw);
    if (IsHeader(t)) {
      // Every header starts a new Section, even a repeated name; lookups find only the first one.
      sections_.push_back(Section{std::string(Trim(t.substr(1, t.size() - 2))), raw, {}});
      continue;
    }
    Line line{raw, {}, {}, false};
    const size_t eq = t.find('=');
    // The key ends at the first '=', so "a=b=c" gives key "a" and value "b=c". Comments, lines
    // without '=' and lines before any header keep only their raw text.
    if (!sections_.empty() && !IsComment(t) && eq != std::string_view::npos) {
      line.entry = true;
      line.key = Trim(t.substr(0, eq));
      line.value = Trim(t.substr(eq + 1));
    }
    (sections_.empty() ? preamble_ : sections_.back().lines).push_back(std::move(line));
  }
}

std::string TMemIniFile::Text() const {
  std::string out(byte_order_mark_ ? kUtf8Mark : "");
  auto put = [&out](const Line& l) {
    // An entry keeps its raw text until WriteString changes its value and clears it; then it is
    // rebuilt, so "k = a" becomes "k=b".
    if (!l.raw.empty() || !l.entry) kestrin::put_line(out, l.raw);
    else kestrin::put_line(out, l.key + "=" + l.value);
  };
  for (const Line& l : preamble_) put(l);
  for (const Section& s : sections_) {
    // A section added by WriteString has no raw header, so one is built from its name.
    kestrin::put_line(out, s.raw.empty() ? "[" + s.name + "]" : s.raw);
    for (const Line& l : s.lines) put(l);
  }
  return out;
}

TMemIniFile::Section* TMemIniFile::FindSection(std::string_view name) {
  const std::string_view n = Trim(name);
  for (Section& s : sections_)
    if (Same(s.name, n)) return &s;
  return nullptr;
}

const TMemIniFile::Section* TMemIniFile::FindSection(std::string_view name) const {
  return const_cast<TMemIniFile*>(this)->FindSection(name);
}

TMemIniFile::Line* TMemIniFile::FindKey(Section& section, std::string_view key) const {
  const std::string_view k = Trim(key);
  for (Line& l : section.lines)
    if (l.entry && Same(l.key, k)) return &l;
  return nullptr;
}

bool TMemIniFile::SectionExists(std::string_view section) const { return FindSection(section) != nullptr; }

std::vector<std::string> TMemIniFile::ReadSections() const {
  std::vector<std::string> out;
  for (const Section& s : sections_)
    if (FindSection(s.name) == &s) out.push_back(s.name);
  return out;
}

std::vector<std::string> TMemIniFile::ReadSection(std::string_view section) const {
  std::vector<std::string> out;
  if (const Section* s = FindSection(section))
    for (const Line& l : s->lines)
      if (l.entry) out.push_back(l.key);
  return out;
}

bool TMemIniFile::ReadString(std::string_view section, std::string_view key, std::string& value) const {
  const Section* s = FindSection(section);
  const Line* l = s ? FindKey(const_cast<Section&>(*s), key) : nullptr;
  if (!l) return false;
  value = l->value;
  return true;
}

bool TMemIniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
  const std::string_view name = Trim(section), k = Trim(key), v = Trim(value);
  // A key starting with '[' could read back as a header: key "[a" with value "b]" would become the
  // line "[a=b]". Line breaks are checked after trimming, which does not remove CR or LF.
  if (HasLineBreak(name) || HasLineBreak(k) || HasLineBreak(v) || k.find('=') != std::string_view::npos ||
      IsComment(k) || (!k.empty() && k[0] == '['))
    return false;
  Section* s = FindSection(name);
  if (!s) s = &sections_.emplace_back(Section{std::string(name), {}, {}});
  if (Line* l = FindKey(*s, k)) {
    // Writing the same value keeps the line's original spacing; a different value clears raw so
    // that Text() rebuilds the line.
    if (l->value != v) l->raw.clear();
    l->value = v;
    return true;
  }
  // A new key goes after the section's last entry, before the blank lines that end it.
  auto at = s->lines.end();
  while (at != s->lines.begin() && !(at - 1)->entry && Trim((at - 1)->raw).empty()) --at;
  s->lines.insert(at, Line{{}, std::string(k), std::string(v), true});
  return true;
}

void TMemIniFile::DeleteKey(std::string_view section, std::string_view key) {
  Section* s = FindSection(section);
  if (!s) return;
  // Only the first matching key goes; a later duplicate then becomes the one that is read.
  if (Line* l = FindKey(*s, key)) s->lines.erase(s->lines.begin() + (l - s->lines.data()));
}

void TMemIniFile::EraseSection(std::string_view section) {
  const std::string_view n = Trim(section);
  // Every section with an equal name goes, unlike DeleteKey, which removes one key.
  std::erase_if(sections_, [&](const Section& s) { return Same(s.name, n); });
}

bool TMemIniFile::UpdateFile(std::string* error) const {
  if (!text_) {
    if (error) *error = "not a text file: " + file_name_;
    return false;
  }
  return kestrin::write_file_bytes(file_name_, Text(), error);
}

}  // namespace kgui
