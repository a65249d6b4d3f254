// WScript and its argument and stream objects: the property and method tables, the split
// of the run's arguments, and the streams bound to the engine's input and outputs.
#include "script/builtins/wscript_object.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <optional>
#include <thread>
#include <utility>

#include "base/cp932.h"
#include "base/text_file.h"
#include "script/builtins/automation_events.h"
#include "script/builtins/mbcs.h"
#include "script/core/engine.h"
#include "script/core/error_table.h"
#include "script/core/errors.h"
#include "script/core/script_ui.h"
#include "script/regexp/regex.h"

namespace kestrin::script {
namespace {

// "/name:value" anywhere in an argument; the value is everything after the first colon.
constexpr std::string_view kNamedPattern = "\\/([^\\:]+)\\:(.*)";
// The text that WScript.Version returns.
constexpr const char* kVersion = "0.3.9";

// File names from the system are UTF-8; scripts see CP932.
StrRef ScriptText(const std::string& utf8) {
  // Text that is valid UTF-8 is converted to CP932; any other bytes pass through unchanged, so a
  // name that is already CP932 is not converted twice.
  return StrRef(kestrin::is_valid_utf8(utf8) ? kestrin::utf8_to_cp932(utf8) : utf8);
}

// The running program's path, read from the procfs link to the executable. On failure it gives an
// empty path, so FullName and Name come out empty and Path gives an empty string.
std::filesystem::path ProgramFile() {
  std::error_code ec;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::filesystem::path() : exe;
}

// With no arguments this gives a default Value rather than reading past the list.
Value FirstParam(TJValueList& params) { return params.GetCount() > 0 ? params.GetValue(0) : Value(); }

// ---- WshNamed ----

TJWshNamedObject& NamedOf(TJObject& self) { return static_cast<TJWshNamedObject&>(self); }

// Count and Length share this getter, so both ignore members that do not hold strings.
Value NamedCount(TJObject& self) { return Value::Integer(NamedOf(self).StringCount()); }
constexpr PropDef kNamedProps[] = {{"Count", NamedCount, nullptr}, {"Length", NamedCount, nullptr}};

// False when called without an argument; otherwise the argument is converted to a string and
// looked up as a member name.
void NExists(TJObject& self, TJValueList& params, Value& result) {
  result = Value::Bool(params.GetCount() > 0 && self.HasKey(ValueToString(params.GetValue(0))));
}

// An indexed member access: a missing name raises "EKeyError".
void NItem(TJObject& self, TJValueList& params, Value& result) {
  // Without an argument the result is Null and no lookup is made.
  if (params.GetCount() == 0) {
    result = Value::Null();
    return;
  }
  self.GetValue(ValueToString(params.GetValue(0)), true, result);
}

// ---- WshArguments and WshUnnamed ----

Value ArgumentsCount(TJObject& self) { return Value::Integer(self.GetCount()); }
// Named and Unnamed hand out the collections that the arguments object holds, so every read of the
// property yields the same object and Fill's changes show through it.
Value ArgumentsNamed(TJObject& self) { return Value::Object(&static_cast<TJWshArgumentsObject&>(self).Named()); }
Value ArgumentsUnnamed(TJObject& self) { return Value::Object(&static_cast<TJWshArgumentsObject&>(self).Unnamed()); }
// Each entry is a name, a getter and a setter. A null setter appears on every entry in these
// tables except Interactive.
constexpr PropDef kArgumentsProps[] = {
    {"Count", ArgumentsCount, nullptr}, {"Named", ArgumentsNamed, nullptr}, {"Unnamed", ArgumentsUnnamed, nullptr}};
// Only Count is defined here; the ArrayPropTable built in the constructor adds the array's own
// properties after it.
constexpr PropDef kUnnamedProps[] = {{"Count", ArgumentsCount, nullptr}};

// The item through the array's indexed access (reading past the end grows the array).
void AItem(TJObject& self, TJValueList& params, Value& result) {
  // A call without an index gives Null instead of growing the array.
  if (params.GetCount() == 0) {
    result = Value::Null();
    return;
  }
  // The index is converted to a string, so Item(0) reads the member named "0".
  self.GetValue(ValueToString(params.GetValue(0)), true, result);
}

// Shared by ShowUsage, Close, Skip, SkipLine and GetObject. It leaves the result as the caller
// passed it in.
void DoNothing(TJObject&, TJValueList&, Value&) {}

// ---- streams ----

Value StreamColumn(TJObject&) { return Value::Integer(0); }
Value StreamLine(TJObject&) { return Value::Integer(1); }
Value StreamAtEndOfLine(TJObject&) { return Value::Bool(true); }
constexpr PropDef kStreamProps[] = {{"Column", StreamColumn, nullptr}, {"Line", StreamLine, nullptr}};
// The read stream adds AtEndOfLine, which is always true, in front of the same position
// properties.
constexpr PropDef kReadStreamProps[] = {
    {"AtEndOfLine", StreamAtEndOfLine, nullptr}, {"Column", StreamColumn, nullptr}, {"Line", StreamLine, nullptr}};

// These casts rely on each function being listed only in the method table of the matching stream
// class.
TJWshReadStreamObject& ReaderOf(TJObject& self) { return static_cast<TJWshReadStreamObject&>(self); }
TJWshWriteStreamObject& WriterOf(TJObject& self) { return static_cast<TJWshWriteStreamObject&>(self); }

// Read(n): the first n characters of what the input gives for n; the whole text without n.
void RRead(TJObject& self, TJValueList& params, Value& result) {
  // Without a count, the read asks for everything (-1) and the text is not cut.
  if (params.GetCount() == 0) {
    result = Value::String(ReaderOf(self).Read(-1, false));
    return;
  }
  // The count goes both to the handler, so it can stop early, and to MbcsCopy, which cuts the
  // answer to that many characters if the handler gave more.
  const int32_t count = ValueToInteger(params.GetValue(0));
  result = Value::String(MbcsCopy(StrRef(ReaderOf(self).Read(count, false)), 1, count));
}

// ReadAll is the same as Read without a count. ReadLine passes line mode with no count limit.
void RReadAll(TJObject& self, TJValueList&, Value& result) { result = Value::String(ReaderOf(self).Read(-1, false)); }
void RReadLine(TJObject& self, TJValueList&, Value& result) { result = Value::String(ReaderOf(self).Read(-1, true)); }

// Without an argument nothing is written, and Write itself also drops empty text.
void WWrite(TJObject& self, TJValueList& params, Value&) {
  if (params.GetCount() > 0) WriterOf(self).Write(ValueToString(params.GetValue(0)).view());
}

// WriteLine with no argument still writes a bare CR LF.
void WWriteLine(TJObject& self, TJValueList& params, Value&) {
  StrRef text = params.GetCount() > 0 ? ValueToString(params.GetValue(0)) : StrRef();
  text.Append("\r\n");
  WriterOf(self).Write(text.view());
}

// CR LF n times, handed over in pieces so that a large n takes no large buffer.
void WWriteBlankLines(TJObject& self, TJValueList& params, Value&) {
  // Without an argument, or with zero or a negative count, the loop never runs and nothing is
  // written.
  if (params.GetCount() == 0) return;
  // For example, 10000 is written as 4096, 4096 and 1808 line breaks, so no piece exceeds 8192
  // bytes.
  int64_t left = ValueToInteger(params.GetValue(0));
  std::string piece;
  while (left > 0) {
    const int64_t now = std::min<int64_t>(left, 4096);
    piece.clear();
    for (int64_t i = 0; i < now; ++i) piece += "\r\n";
    WriterOf(self).Write(piece);
    left -= now;
  }
}

// ---- WScript ----

TJWScriptObject& WScriptOf(TJObject& self) { return static_cast<TJWScriptObject&>(self); }

// Empty when the owning engine is gone, or when the engine reports no name.
std::string ScriptFileName(TJObject& self) {
  std::string name;
  if (TJEngine* engine = WScriptOf(self).Owner()) engine->GetScriptFileName(name);
  return name;
}

Value WArguments(TJObject& self) { return Value::Object(&WScriptOf(self).Arguments()); }
// FullName and Name derive from the executable path, not the script path.
Value WFullName(TJObject&) { return Value::String(ScriptText(ProgramFile().string())); }
Value WName(TJObject&) { return Value::String(ScriptText(ProgramFile().filename().string())); }
// The folder keeps a trailing slash, e.g. "/usr/bin/tool" gives "/usr/bin/". It stays empty when
// the program path could not be read.
Value WPath(TJObject&) {
  const std::filesystem::path folder = ProgramFile().parent_path();
  return Value::String(ScriptText(folder.empty() ? std::string() : folder.string() + "/"));
}
// Interactive is only a stored flag that nothing here acts on. The setter converts any value with
// ValueToBool, and Reset sets it back to false.
Value WInteractive(TJObject& self) { return Value::Bool(WScriptOf(self).interactive); }
void WSetInteractive(TJObject& self, const Value& v) { WScriptOf(self).interactive = ValueToBool(v); }
// Made absolute (with "." and ".." resolved) when it can be; as given otherwise.
Value WScriptFullName(TJObject& self) {
  // The stored name is CP932. It is converted to UTF-8 for the filesystem, and the result is
  // converted back for the script.
  const std::string name = ScriptFileName(self);
  if (name.empty()) return Value::String("");
  std::error_code ec;
  const std::filesystem::path full = std::filesystem::absolute(kestrin::cp932_to_utf8(name), ec);
  // If the path cannot be made absolute, the name is returned exactly as the engine gave it.
  return Value::String(ec ? StrRef(name) : ScriptText(full.lexically_normal().string()));
}
// The part after the last '/', or the whole name when there is none. "dir/a.js" gives "a.js".
Value WScriptName(TJObject& self) {
  const std::string name = ScriptFileName(self);
  const size_t slash = name.rfind('/');
  return Value::String(slash == std::string::npos ? name : name.substr(slash + 1));
}
Value WStdErr(TJObject& self) { return Value::Object(&WScriptOf(self).StdErr()); }
Value WStdIn(TJObject& self) { return Value::Object(&WScriptOf(self).StdIn()); }
Value WStdOut(TJObject& self) { return Value::Object(&WScriptOf(self).StdOut()); }
Value WVersion(TJObject&) { return Value::String(kVersion); }

// Property table for WScript. Only Interactive can be assigned.
constexpr PropDef kWScriptProps[] = {
    {"Arguments", WArguments, nullptr},
    {"FullName", WFullName, nullptr},
    {"Interactive", WInteractive, WSetInteractive},
    {"Name", WName, nullptr},
    {"Path", WPath, nullptr},
    {"ScriptFullName", WScriptFullName, nullptr},
    {"ScriptName", WScriptName, nullptr},
    {"StdErr", WStdErr, nullptr},
    {"StdIn", WStdIn, nullptr},
    {"StdOut", WStdOut, nullptr},
    {"Version", WVersion, nullptr},
};

// A new ActiveXObject from the same arguments, as `new ActiveXObject(...)` makes it.
void WCreateObject(TJObject& self, TJValueList& params, Value& result) {
  // An error is raised when there is no owning engine, or when the factory has no ActiveXObject
  // class with a create function.
  TJEngine* engine = WScriptOf(self).Owner();
  const ClassCell* cell = engine ? engine->Factory().FindClass("ActiveXObject") : nullptr;
  if (!cell || !cell->create) RaiseError(ScriptError::CreateObject, {"ActiveXObject"});
  result = engine->Factory().Create("ActiveXObject", &params);
}

// Gives null unless the value is an object flagged as an ActiveXObject class that also implements
// AutomationEvents. Any other value makes Connect and Disconnect do nothing.
AutomationEvents* EventsOf(const Value& v) {
  TJObject* o = v.object();
  if (!o || !(o->ClassFlags() & kActiveXObjectClass)) return nullptr;
  return dynamic_cast<AutomationEvents*>(o);
}

// Needs the object and a second argument, which is converted to a string. With fewer than two
// arguments the call is silently ignored.
void WConnectObject(TJObject&, TJValueList& params, Value&) {
  if (params.GetCount() < 2) return;
  if (AutomationEvents* events = EventsOf(params.GetValue(0))) events->ConnectEvents(ValueToString(params.GetValue(1)));
}

// Without an argument, FirstParam hands EventsOf an empty Value.
void WDisconnectObject(TJObject&, TJValueList& params, Value&) {
  if (AutomationEvents* events = EventsOf(FirstParam(params))) events->DisconnectEvents();
}

// One message box (OK, no icon, the application's title) with the arguments joined by
// blanks, trailing blanks and control characters removed.
void WEcho(TJObject& self, TJValueList& params, Value&) {
  // Every argument is converted to a string and joined with single spaces, e.g. Echo("a", 1) gives
  // "a 1".
  std::string text;
  for (int32_t i = 0; i < params.GetCount(); ++i) {
    if (i > 0) text += ' ';
    text += ValueToString(params.GetValue(i)).view();
  }
  while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ') text.pop_back();
  // No box is shown once the engine is gone.
  if (TJEngine* engine = WScriptOf(self).Owner()) engine->Ui().MessageBox(text, engine->Ui().ApplicationTitle(), kMbOk);
}

// Quit leaves the script by throwing EJExit with the exit code, which is 0 when no code is given.
// Statements after it do not run.
void WQuit(TJObject&, TJValueList& params, Value&) {
  throw EJExit(params.GetCount() > 0 ? ValueToInteger(params.GetValue(0)) : 0);
}

// Waits without processing messages; a negative time waits 0 ms.
void WSleep(TJObject&, TJValueList& params, Value&) {
  // A missing or non-positive argument returns at once.
  const int32_t ms = params.GetCount() > 0 ? ValueToInteger(params.GetValue(0)) : 0;
  if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

}  // namespace

// ---- ArrayPropTable ----

void ArrayPropTable::ListNames(std::vector<StrRef>& out, bool events) {
  // Own names and base names are gathered together and sorted with LocaleCompare. They are
  // appended after whatever out already holds, and a name in both tables appears twice.
  std::vector<StrRef> names;
  own_.ListNames(names, events);
  base_.ListNames(names, events);
  std::sort(names.begin(), names.end(), [](const StrRef& a, const StrRef& b) { return LocaleCompare(a.view(), b.view()) < 0; });
  out.insert(out.end(), names.begin(), names.end());
}

// ---- WshNamed ----

TJWshNamedObject::TJWshNamedObject(BaseEngine* engine) : TJObject(engine), props_(*this, kNamedProps) {
  // The table of Count and Length is bound to this object.
  SetObjectName("WshNamed");
}

// Built once, on the first call, and then shared by every instance: the base object's methods plus
// Exists and Item.
const ClassInfo& TJWshNamedObject::Class() const {
  static const ClassInfo info(&TJObject::BaseClass(), {{"Exists", NExists}, {"Item", NItem}});
  return info;
}

// Only members holding strings are reported as property names, which matches what StringCount
// counts.
void TJWshNamedObject::GetPropertyNames(std::vector<StrRef>& out) { GetMemberNames(out, KindBit(vtString), 0); }

// Counts by listing the names, so the cost grows with the number of members.
int32_t TJWshNamedObject::StringCount() {
  std::vector<StrRef> names;
  GetMemberNames(names, KindBit(vtString), 0);
  return static_cast<int32_t>(names.size());
}

// ---- WshUnnamed and WshArguments ----

TJWshUnnamedObject::TJWshUnnamedObject(BaseEngine* engine)
    : TJArrayObject(engine), props_(*this, kUnnamedProps, *TJArrayObject::Published()) {
  SetObjectName("WshUnnamed");
}

// Item is added on top of the array class's methods.
const ClassInfo& TJWshUnnamedObject::Class() const {
  static const ClassInfo info(&TJArrayObject::Class(), {{"Item", AItem}});
  return info;
}

// The Named and Unnamed collections are made with the same engine and live as long as this object
// holds them.
TJWshArgumentsObject::TJWshArgumentsObject(BaseEngine* engine)
    : TJArrayObject(engine), named_(new TJWshNamedObject(engine)), unnamed_(new TJWshUnnamedObject(engine)),
      props_(*this, kArgumentsProps, *TJArrayObject::Published()) {
  SetObjectName("WshArguments");
}

// ShowUsage is accepted but does nothing.
const ClassInfo& TJWshArgumentsObject::Class() const {
  static const ClassInfo info(&TJArrayObject::Class(), {{"Item", AItem}, {"ShowUsage", DoNothing}});
  return info;
}

// Clears all three lists: every argument, the named members and the unnamed items.
void TJWshArgumentsObject::Empty() {
  items.Clear();
  named_->Clear();
  unnamed_->items.Clear();
}

// An empty list, including an explicit empty array from BeginRun, falls back to the process's
// parameters. A non-string item is always kept unnamed.
void TJWshArgumentsObject::Fill(const TJValueList& given) {
  Empty();
  if (given.GetCount() > 0) {
    items.Assign(&given);
  } else {
    for (const std::string& p : ProcessParameters()) items.AddString(p);
  }
  // Compiled by the first text argument: a run without arguments does not wait for it.
  thread_local TRegex named_pattern;
  // Every argument stays in items. Each one also goes to exactly one of Named or Unnamed.
  for (int32_t i = 0; i < items.GetCount(); ++i) {
    const Value item = items.GetValue(i);
    bool named = false;
    if (item.type() == vtString) {
      // The expression is set only while empty, so each thread compiles it once.
      if (named_pattern.Expression().empty()) named_pattern.SetExpression(kNamedPattern);
      try {
        // For "/out:a:b", group 1 is "out" and group 2 is "a:b", because only the name stops at a
        // colon.
        named = named_pattern.Exec(item.text());
      } catch (const ERegex&) {
        named = false;  // beyond the matcher's budget: kept as an unnamed argument
      }
    }
    // Match reads the groups of the Exec call just above, so the two calls must stay together with
    // nothing matching in between.
    if (named) named_->StoreMember(StrRef(named_pattern.Match(1)), Value::String(named_pattern.Match(2)));
    else unnamed_->items.Add(item);
  }
}

// ---- streams ----

TJWshBaseStreamObject::TJWshBaseStreamObject(BaseEngine* engine) : TJWshBaseStreamObject(engine, kStreamProps) {}

// The subclasses choose which property table the stream publishes.
TJWshBaseStreamObject::TJWshBaseStreamObject(BaseEngine* engine, std::span<const PropDef> props)
    : TJObject(engine), props_(*this, props) {
  SetObjectName("WshBaseStream");
}

// Close does nothing, and every subclass inherits it.
const ClassInfo& TJWshBaseStreamObject::Class() const {
  static const ClassInfo info(&TJObject::BaseClass(), {{"Close", DoNothing}});
  return info;
}

// The read stream publishes the table that includes AtEndOfLine.
TJWshReadStreamObject::TJWshReadStreamObject(BaseEngine* engine) : TJWshBaseStreamObject(engine, kReadStreamProps) {
  SetObjectName("WshReadStream");
}

// Skip and SkipLine are accepted but read nothing.
const ClassInfo& TJWshReadStreamObject::Class() const {
  static const ClassInfo info(&TJWshBaseStreamObject::Class(), {{"Read", RRead}, {"ReadAll", RReadAll},
      {"ReadLine", RReadLine}, {"Skip", DoNothing}, {"SkipLine", DoNothing}});
  return info;
}

// Passing -1 asks for all the text. In line mode the handler is asked for one line.
std::string TJWshReadStreamObject::Read(int32_t count, bool line) {
  std::string text;
  if (!OnInput || !OnInput(text, count, line)) RaiseError(ScriptError::ReadStdin);
  return text;
}

// The write stream uses the base table of Column and Line through the delegating constructor.
TJWshWriteStreamObject::TJWshWriteStreamObject(BaseEngine* engine) : TJWshBaseStreamObject(engine) {
  SetObjectName("WshWriteStream");
}

// The three write methods all end in Write, which passes the text to OnOutput.
const ClassInfo& TJWshWriteStreamObject::Class() const {
  static const ClassInfo info(&TJWshBaseStreamObject::Class(),
                              {{"Write", WWrite}, {"WriteLine", WWriteLine}, {"WriteBlankLines", WWriteBlankLines}});
  return info;
}

// ---- WScript ----

TJWScriptObject::TJWScriptObject(TJEngine* engine)
    : TJObject(engine), arguments_(new TJWshArgumentsObject(engine)),
      stdin_(new TJWshReadStreamObject(engine)), stdout_(new TJWshWriteStreamObject(engine)),
      stderr_(new TJWshWriteStreamObject(engine)), props_(*this, kWScriptProps) {
  // Each handler captures the stream that stores it, so the captured pointer lives as long as the
  // handler does. The engine is looked up again on every call.
  SetObjectName("WScript");
  // The streams reach the engine through their own weak link, so a stream that outlives
  // its engine reads and writes nothing.
  auto engine_of = [](TJObject* stream) { return static_cast<TJEngine*>(stream->Engine()); };
  stdout_->OnOutput = [engine_of, s = stdout_.get()](std::string_view text) {
    if (TJEngine* e = engine_of(s)) e->WriteStdout(text);
  };
  stderr_->OnOutput = [engine_of, s = stderr_.get()](std::string_view text) {
    if (TJEngine* e = engine_of(s)) e->WriteStderr(text);
  };
  // A missing engine answers false, so Read raises the stdin error.
  stdin_->OnInput = [engine_of, s = stdin_.get()](std::string& text, int32_t count, bool line) {
    TJEngine* e = engine_of(s);
    return e && e->ReadStdin(text, count, line);
  };
}

// GetObject is accepted but returns nothing.
const ClassInfo& TJWScriptObject::Class() const {
  static const ClassInfo info(&TJObject::BaseClass(), {{"CreateObject", WCreateObject},
      {"ConnectObject", WConnectObject}, {"DisconnectObject", WDisconnectObject}, {"Echo", WEcho},
      {"GetObject", DoNothing}, {"Quit", WQuit}, {"Sleep", WSleep}});
  return info;
}

// Reads the engine through the object's own engine link.
TJEngine* TJWScriptObject::Owner() const { return static_cast<TJEngine*>(Engine()); }

// A value that is not an object, or an object without a value list, counts as no arguments, so
// Fill falls back to the process's parameters.
void TJWScriptObject::BeginRun(const Value& arguments) {
  TJObject* array = arguments.object();
  TJValueList* given = array ? array->ListItems() : nullptr;
  arguments_->Fill(given ? *given : TJValueList());
}

// Resets the run state: the object's members, the flag, the arguments and each stream's members
// are cleared.
void TJWScriptObject::Reset() {
  Clear();
  interactive = false;
  arguments_->Empty();
  for (TJObject* o : {static_cast<TJObject*>(stdin_.get()), static_cast<TJObject*>(stdout_.get()),
                      static_cast<TJObject*>(stderr_.get())})
    if (o) o->Clear();
}

namespace {

// The parameters a host named in place of its command line's (SetProcessParameters).
std::optional<std::vector<std::string>>& NamedProcessParameters() {
  // A single copy is shared by every engine and thread. It stays empty until SetProcessParameters
  // is called.
  static std::optional<std::vector<std::string>> named;
  return named;
}

}  // namespace

// Even an empty vector counts as named, so the command line is no longer read.
void SetProcessParameters(std::vector<std::string> params) { NamedProcessParameters() = std::move(params); }

std::vector<std::string> ProcessParameters() {
  if (NamedProcessParameters()) return *NamedProcessParameters();
  std::string all;
  // A failed read leaves the text empty, which gives no parameters.
  if (!kestrin::read_file_bytes("/proc/self/cmdline", all)) all.clear();
  std::vector<std::string> params;
  size_t at = 0;
  // The text is split on NUL bytes and the first two entries are skipped. "prog\0s.js\0/x:1\0a\0"
  // gives "/x:1" and "a"; the trailing NUL adds no empty entry.
  for (int index = 0; at < all.size(); ++index) {
    size_t end = all.find('\0', at);
    if (end == std::string::npos) end = all.size();
    // Each kept parameter is converted to CP932 when it is valid UTF-8.
    if (index >= 2) params.push_back(ScriptText(all.substr(at, end - at)).str());
    at = end + 1;
  }
  return params;
}

// The object is made with this engine as its owner and handed to the engine.
void RegisterWScript(TJEngine& engine) { engine.SetWScript(new TJWScriptObject(&engine)); }

}  // namespace kestrin::script
