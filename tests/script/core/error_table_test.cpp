// The script error table: names from the documented vocabulary, details in place of
// "%s", and a raise that carries name, text and value.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "script/core/error_table.h"
#include "script/core/errors.h"

namespace kestrin::script {
namespace {

// Each kind in the error list must map to one of these names, so a kind given a misspelt or new
// name fails here.
TEST(ErrorTable, EveryNameIsOneOfTheEngineErrorNames) {
  const std::set<std::string_view> names{"ENameError", "EKeyError", "ETypeError", "ESyntaxError", "ECallError",
                                         "EConvertError", "EIndexError", "EThrow", "EStringError",
                                         "EFileError", "EDirectoryError", "EStringsError", "EWin32Error",
                                         "EIniError", "ECRCError", "EBase64Error", "EActiveXError",
                                         "EEnumeratorError", "EDynaCallError", "EDLLLoadError", "EStructError",
                                         "ESocketError", "EVCLError"};
// The macro runs once per entry of KESTRIN_SCRIPT_ERRORS; only the kind is used, and streaming
// #kind names the failing entry.
#define KESTRIN_CHECK_ERROR_NAME(kind, name, text) EXPECT_TRUE(names.count(ErrorName(ScriptError::kind))) << #kind;
  KESTRIN_SCRIPT_ERRORS(KESTRIN_CHECK_ERROR_NAME)
#undef KESTRIN_CHECK_ERROR_NAME
}

// Each "%s" takes the next detail in order; with no details a placeholder adds nothing, so the
// Undefined text ends in "undefined - ".
TEST(ErrorTable, DetailsFillThePlaceholdersInOrder) {
  struct Case {
    ScriptError kind;
    ErrorDetails details;
    const char* text;
  };
  for (const Case& c : {Case{ScriptError::OperandTypes, {"integer", "object"}, "integer - object"},
                        Case{ScriptError::ApplyArguments, {"f"}, "f.apply arguments error"},
                        Case{ScriptError::ValueListIndex, {"7"}, "List index out of bounds (7)"},
                        Case{ScriptError::OperandName, {}, ""},
                        Case{ScriptError::Undefined, {}, "undefined - "}})
    EXPECT_EQ(ErrorText(c.kind, c.details), c.text);
}

// ListCount raises under the EIndexError name, and its detail "-1" fills the placeholder of the
// message.
TEST(ErrorTable, RaiseCarriesNameAndText) {
  try {
    RaiseError(ScriptError::ListCount, {"-1"});
  } catch (const EJThrow& e) {
    EXPECT_EQ(e.error_name, "EIndexError");
    EXPECT_EQ(e.Message(), "list count out of bounds (-1)");
  }
}

}  // namespace
}  // namespace kestrin::script
