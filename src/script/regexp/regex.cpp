// TRegex as an object: its settings, lazy compilation through the optional program cache,
// the subject, and the error table.
#include "script/regexp/regex.h"

#include "script/regexp/regex_program.h"

namespace kestrin::script {

std::string RegexErrorMessage(int code) {
  switch (code) {
    case reeOk: return "No errors";
    case reeCompNullArgument: return "TRegex(comp): Null Argument";
    case reeCompRegexpTooBig: return "TRegex(comp): Regexp Too Big";
    case reeCompParseRegTooManyBrackets: return "TRegex(comp): ParseReg Too Many ()";
    case reeCompParseRegUnmatchedBrackets:
    // Both unmatched-bracket codes share one message.
    case reeCompParseRegUnmatchedBrackets2: return "TRegex(comp): ParseReg Unmatched ()";
    case reeCompParseRegJunkOnEnd: return "TRegex(comp): ParseReg Junk On End";
    case reePlusStarOperandCouldBeEmpty: return "TRegex(comp): *+ Operand Could Be Empty";
    case reeNestedSQP: return "TRegex(comp): Nested *?+";
    case reeBadHexDigit: return "TRegex(comp): Bad Hex Digit";
    case reeInvalidRange: return "TRegex(comp): Invalid [] Range";
    case reeParseAtomTrailingBackSlash: return "TRegex(comp): Parse Atom Trailing \\";
    case reeNoHexCodeAfterBSlashX: return "TRegex(comp): No Hex Code After \\x";
    case reeHexCodeAfterBSlashXTooBig: return "TRegex(comp): Hex Code After \\x Is Too Big";
    case reeUnmatchedSqBrackets: return "TRegex(comp): Unmatched []";
    case reeInternalUrp: return "TRegex(comp): Internal Urp";
    case reeQPSBFollowsNothing: return "TRegex(comp): ?+*{ Follows Nothing";
    case reeTrailingBackSlash: return "TRegex(comp): Trailing \\";
    case reeRarseAtomInternalDisaster: return "TRegex(comp): RarseAtom Internal Disaster";
    case reeBRACESArgTooBig: return "TRegex(comp): BRACES Argument Too Big";
    case reeBracesMinParamGreaterMax: return "TRegex(comp): BRACE Min Param Greater then Max";
    case reeUnclosedComment: return "TRegex(comp): Unclosed (?#Comment)";
    case reeComplexBracesNotImplemented:
      return "TRegex(comp): If you want take part in beta-testing BRACES '{min,max}' and non-greedy ops "
             "'*?', '+?', '?" "?' for complex cases - remove '.' from {.$DEFINE ComplexBraces}";
    case reeUrecognizedModifier: return "TRegex(comp): Urecognized Modifier";
    case reeBadLinePairedSeparator:
      return "TRegex(comp): LinePairedSeparator must countain two different chars or no chars at all";
    case reeRegRepeatCalledInappropriately: return "TRegex(exec): RegRepeat Called Inappropriately";
    case reeMatchPrimMemoryCorruption: return "TRegex(exec): MatchPrim Memory Corruption";
    case reeMatchPrimCorruptedPointers: return "TRegex(exec): MatchPrim Corrupted Pointers";
    case reeNoExpression: return "TRegex(exec): Not Assigned Expression Property";
    case reeCorruptedProgram: return "TRegex(exec): Corrupted Program";
    case reeNoInputStringSpecified: return "TRegex(exec): No Input String Specified";
    case reeOffsetMustBeGreaterThen0: return "TRegex(exec): Offset Must Be Greater Then 0";
    case reeExecNextWithoutExec: return "TRegex(exec): ExecNext Without Exec[Pos]";
    case reeGetInputStringWithoutInputString: return "TRegex(exec): GetInputString Without InputString";
    case reeDumpCorruptedOpcode: return "TRegex(dump): Corrupted Opcode";
    case reeLoopStackExceeded: return "TRegex(exec): Loop Stack Exceeded";
    case reeLoopWithoutEntry: return "TRegex(exec): Loop Without LoopEntry !";
    case reeMatchTooComplex: return "TRegex(exec): Match Too Complex";
    case reeBadPCodeImported: return "TRegex(misc): Bad p-code imported";
    default: return "Unknown error";
  }
}

// Swaps only ASCII letters: 'q' becomes 'Q', 'Q' becomes 'q', and digits and bytes of 0x80 and
// above come back unchanged.
unsigned char InvertCaseAscii(unsigned char c) {
  if (c >= 'a' && c <= 'z') return static_cast<unsigned char>(c - 'a' + 'A');
  if (c >= 'A' && c <= 'Z') return static_cast<unsigned char>(c - 'A' + 'a');
  return c;
}

// The match state is always allocated here, so state_ is never null for a constructed object.
TRegex::TRegex() : state_(std::make_unique<RegexMatchState>()) {}
TRegex::~TRegex() = default;
TRegex::TRegex(TRegex&&) noexcept = default;
TRegex& TRegex::operator=(TRegex&&) noexcept = default;

// The copy shares the compiled program and the cache through their shared pointers and gets its
// own match state. A view subject is copied as a view, so both objects read the same caller text.
TRegex::TRegex(const TRegex& other)
    : settings_(other.settings_),
      program_(other.program_),
      cache_(other.cache_),
      input_(other.input_),
      input_view_(other.input_view_),
      owns_input_(other.owns_input_),
      has_input_(other.has_input_),
      state_(std::make_unique<RegexMatchState>(*other.state_)),
      last_error_(other.last_error_),
      compiler_error_pos_(other.compiler_error_pos_) {}

TRegex& TRegex::operator=(const TRegex& other) {
  // Builds a full copy first, then moves it into this object.
  if (this != &other) *this = TRegex(other);
  return *this;
}

void TRegex::SetExpression(std::string_view pattern) {
  // Setting the same text while a program exists keeps that program; any other case stores the
  // text and drops the program.
  if (program_ && pattern == settings_.expression) return;
  settings_.expression.assign(pattern);
  DiscardProgram();
}

bool TRegex::GetModifier(int index) const {
  // Index n maps to bit n-1: index 3 gives bit 4, rmSingleLine. Error never returns, so an
  // out-of-range index never reaches the shift.
  if (index < 1 || index > 6) Error(reeModifierUnsupported);
  return settings_.modifiers & (1 << (index - 1));
}

void TRegex::SetModifier(int index, bool on) {
  if (index < 1 || index > 6) Error(reeModifierUnsupported);
  const int bit = 1 << (index - 1);
  // The program is not discarded here; EnsureProgram notices the changed modifiers before the next
  // match and compiles again.
  settings_.modifiers = on ? (settings_.modifiers | bit) : (settings_.modifiers & ~bit);
}

void TRegex::SetScriptMode(bool on) {
  if (on == settings_.script_mode) return;
  settings_.script_mode = on;
  DiscardProgram();
  // The subject is forgotten as well, so what a search learned about lead bytes in it under the
  // old mode is not reused.
  state_->ForgetSubject();
}

void TRegex::SetSpaceChars(std::string_view chars) {
  settings_.space_chars.assign(chars);
  DiscardProgram();
}

void TRegex::SetWordChars(std::string_view chars) {
  settings_.word_chars.assign(chars);
  DiscardProgram();
}

void TRegex::SetLineSeparators(std::string_view chars) {
  settings_.line_separators.assign(chars);
  DiscardProgram();
}

void TRegex::SetLinePairedSeparator(std::string_view pair) {
  // Empty clears the pair; otherwise it must be exactly two different characters. "\r\n" is
  // accepted, while "\n\n" or "abc" raise 128 before the setting changes.
  if (!pair.empty() && (pair.size() != 2 || pair[0] == pair[1])) Error(reeBadLinePairedSeparator);
  settings_.line_paired_separator.assign(pair);
  DiscardProgram();
}

void TRegex::SetInvertCase(CaseInverter invert) {
  // A null function restores the ASCII default, so invert_case is never null.
  settings_.invert_case = invert ? invert : InvertCaseAscii;
  DiscardProgram();
}

void TRegex::Compile() {
  if (settings_.expression.empty()) Error(reeNoExpression);
  // The lookup compares all settings; a hit skips compilation and also leaves compiler_error_pos_
  // as it was.
  program_ = cache_ ? cache_->Find(settings_) : nullptr;
  if (program_) return;
  try {
    program_ = CompileRegexProgram(settings_);
  } catch (const RegexCompileError& e) {
    // On failure program_ stays null from the missed lookup, and the message gets the pattern
    // position appended.
    compiler_error_pos_ = e.pos;
    last_error_ = e.code;
    throw ERegex(e.code, e.pos, RegexErrorMessage(e.code) + " (pos " + std::to_string(e.pos) + ")");
  }
  // Success resets only the error position; LastError keeps the last code.
  compiler_error_pos_ = 0;
  // Inserting the new program lets other TRegex objects with equal settings and the same cache
  // share it.
  if (cache_) cache_->Insert(program_);
}

// Before a match: a program compiled with other modifiers is discarded, a missing one compiled.
const RegexProgram& TRegex::EnsureProgram() {
  // This check is needed because SetModifier and SetModifiers keep the old program, for example
  // when case-insensitivity is turned on after a match.
  if (program_ && program_->settings.modifiers != settings_.modifiers) DiscardProgram();
  if (!program_) Compile();
  return *program_;
}

void TRegex::Error(int code) const {
  last_error_ = code;
  std::string message = RegexErrorMessage(code);
  // Codes below 1000 are compile errors and carry a position, so Error(128) ends in " (pos 0)"
  // while Error(1005) gets no suffix.
  if (code < 1000) message += " (pos 0)";
  throw ERegex(code, 0, message);
}

void TRegex::ClearMatches() { state_->ClearMatches(); }

void TRegex::SetInputString(std::string_view input) {
  input_.assign(input);
  // The subject is now an owned copy, and any earlier view is dropped.
  owns_input_ = true;
  input_view_ = {};
  has_input_ = true;
  ClearMatches();
  state_->ForgetSubject();
}

void TRegex::SetInputView(std::string_view input) {
  // The old owned copy is released, and the caller's text is used in place without copying.
  input_.clear();
  owns_input_ = false;
  input_view_ = input;
  has_input_ = true;
  ClearMatches();
  state_->ForgetSubject();
}

}  // namespace kestrin::script
