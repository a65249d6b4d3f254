// The rows of the script error table, and the raise that builds a message from them.
#include "script/core/error_table.h"

#include "script/core/errors.h"

namespace kestrin::script {
namespace {

// One row of the table: the error name and the message text of an X(...) entry. The kind is not
// stored, because a row's position in kRows is the numeric value of its kind.
struct ErrorRow {
  std::string_view name;
  std::string_view text;
};

// Built from the same KESTRIN_SCRIPT_ERRORS list as ScriptError, so row i belongs to the
// enumerator with value i.
constexpr ErrorRow kRows[] = {
#define KESTRIN_SCRIPT_ERROR_ROW(kind, name, text) {name, text},
    KESTRIN_SCRIPT_ERRORS(KESTRIN_SCRIPT_ERROR_ROW)
#undef KESTRIN_SCRIPT_ERROR_ROW
};

// Indexes by the enumerator's value: ScriptError::LibraryNotOpened is 1 and gives {"ESyntaxError",
// "can not open: %s"}.
const ErrorRow& RowOf(ScriptError kind) { return kRows[static_cast<size_t>(kind)]; }

}  // namespace

// The view points into a string literal of kRows, so it stays valid for the whole program.
std::string_view ErrorName(ScriptError kind) { return RowOf(kind).name; }

// Copies the text one character at a time and puts the details, in order, in place of each "%s". A
// "%s" with no detail left becomes nothing, and details beyond the last "%s" are ignored. For
// example, DllRegister with the one detail "a.dll" gives "register error: a.dll ".
std::string ErrorText(ScriptError kind, ErrorDetails details) {
  std::string_view text = RowOf(kind).text;
  std::string out;
  const std::string_view* next = details.begin();
  for (size_t at = 0; at < text.size(); ++at) {
    // compare clamps the length to what remains, so a lone "%" at the end of a text is compared as
    // "%" alone, fails the test and is copied as it is.
    if (text.compare(at, 2, "%s") == 0) {
      if (next != details.end()) out += *next++;
      // Skips the 's' of the pair, and the loop's own ++at then moves past it.
      ++at;
    } else {
      out += text[at];
    }
  }
  return out;
}

void RaiseError(ScriptError kind, ErrorDetails details) {
  // Only the name and the finished text travel with the exception, not the kind. A catch therefore
  // sees just the error name, such as "ETypeError", which many kinds share.
  throw EJThrow(std::string(ErrorName(kind)), ErrorText(kind, details));
}

}  // namespace kestrin::script
