// "HtmlTag" and "HtmlParser".
#include "script/objects/html_object.h"

#include <string>

#include "base/text_file.h"
#include "script/builtins/array_object.h"
#include "script/builtins/script_path.h"
#include "script/core/engine.h"
#include "script/core/factory.h"
#include "script/core/value_list.h"
#include "script/objects/object_support.h"

namespace kestrin::script {
namespace {

// The getter hands the tag's stored name to the script. The setter takes the string form of any
// script value, so assigning a number stores its text.
Value GetTagName(TJObject& self) { return Value::String(StrRef(static_cast<TJHtmlTagObject&>(self).name)); }
void SetTagName(TJObject& self, const Value& v) { static_cast<TJHtmlTagObject&>(self).name = ValueToStdString(v); }

constexpr PropDef kTagProps[] = {{"name", GetTagName, SetTagName}};

// The cast is unchecked. Every property function and method below reaches the parser through it,
// so each relies on self being a TJHtmlParserObject.
TJHtmlParserObject& ParserOf(TJObject& self) { return static_cast<TJHtmlParserObject&>(self); }

Value GetHtml(TJObject& self) { return Value::String(StrRef(ParserOf(self).Html())); }
// Assigning "html" takes the same path as parse(): the text is stored and the parser state is
// rebuilt from it.
void SetHtml(TJObject& self, const Value& v) { ParserOf(self).Parse(ValueToStdString(v)); }
Value GetHtmlText(TJObject& self) { return Value::String(StrRef(ParserOf(self).Parser().Text)); }
Value GetCount(TJObject& self) { return Value::Integer(ParserOf(self).GetCount()); }

// "text", "count" and "length" have a null setter, so scripts can only read them. "length" is a
// second name for "count" and shares GetCount.
constexpr PropDef kParserProps[] = {{"html", GetHtml, SetHtml}, {"text", GetHtmlText, nullptr},
    {"count", GetCount, nullptr}, {"length", GetCount, nullptr}};

void PParse(TJObject& self, TJValueList& params, Value& result) {
  // parse() returns the parser itself, so calls can be chained. Called with no argument, it
  // returns the parser unchanged.
  result = Value::Object(&self);
  if (params.GetCount() > 0) ParserOf(self).Parse(ArgText(params, 0));
}

// parseFile(path): a file that is not there (or cannot be read, or is no regular file that
// could be read without waiting) leaves the parser as it is.
void PParseFile(TJObject& self, TJValueList& params, Value& result) {
  result = Value::Object(&self);
  std::string text;
  // The script path is turned into an OS path first. When read_regular_file fails, Parse is never
  // reached, so the previous html and tags stay.
  if (params.GetCount() > 0 && read_regular_file(ScriptPathToOs(ArgText(params, 0)), text)) ParserOf(self).Parse(text);
}

void PClear(TJObject& self, TJValueList&, Value& result) {
  result = Value::Object(&self);
  // Only the inner parser is cleared. The text kept by Parse is not touched here.
  ParserOf(self).Parser().Clear();
}

}  // namespace

TJHtmlTagObject::TJHtmlTagObject(BaseEngine* engine) : TJObject(engine), props_(*this, kTagProps) {
  SetObjectName("HtmlTag");
}

// Each attribute becomes a script member holding its value as a string. ToString later rebuilds
// the tag from these members.
TJHtmlTagObject::TJHtmlTagObject(BaseEngine* engine, const THtmlTag& tag) : TJHtmlTagObject(engine) {
  name = tag.Name;
  for (const std::string& attribute : tag.GetAttributeNames())
    StoreMember(StrRef(attribute), Value::String(StrRef(tag.GetAttribute(attribute))));
}

// Function members are excluded, so only attributes appear. An empty value is written bare. For
// example, name "a" with href "x" and hidden "" gives <a href="x" hidden>. With no members, "<a "
// is trimmed to <a>.
StrRef TJHtmlTagObject::ToString(const Value*) {
  std::vector<StrRef> names;
  GetMemberNames(names, 0, KindBit(vtFunction));
  std::string out = "<" + name + " ";
  for (const StrRef& attribute : names) {
    const std::string value = ValueToStdString(GetValue(attribute));
    out += attribute.view();
    if (!value.empty()) out += "=\"" + value + "\"";
    out += ' ';
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return StrRef(out + ">");
}

TJHtmlParserObject::TJHtmlParserObject(BaseEngine* engine, const TJValueList* params)
    : TJObject(engine), props_(*this, kParserProps) {
  SetObjectName("HtmlParser");
  // params may be null: a class factory can pass none. A first argument is parsed at once, like
  // parse(text).
  if (params && params->GetCount() > 0) Parse(ArgText(*params, 0));
}

const ClassInfo& TJHtmlParserObject::Class() const {
  // The table is built once. Chaining it to BaseClass keeps the base object methods callable.
  static const ClassInfo info(&BaseClass(), {{"parse", PParse}, {"parseFile", PParseFile}, {"clear", PClear}});
  return info;
}

void TJHtmlParserObject::Parse(const std::string& html) {
  // The text is stored before parsing, so the parser works on the object's own copy.
  html_ = html;
  parser_.Parse(html_);
}

void TJHtmlParserObject::GetItem(int32_t index, Value& out) {
  const THtmlTag* tag = parser_.GetTag(index);
  BaseEngine* engine = Engine();
  // A missing tag or a missing engine both give null rather than an error.
  if (!tag || !engine) {
    out = Value::Null();
    return;
  }
  // Each read builds a new HtmlTag from the parsed tag. Reading parser[0] twice gives two distinct
  // objects.
  out = NewHostObject<TJHtmlTagObject>(engine, *tag);
}

bool TJHtmlParserObject::GetValueImpl(const StrRef& name, Value& out, const Value* param) {
  int32_t index;
  // Names that ElementIndex accepts as an index never reach the member lookup. An index with no
  // tag still counts as found and yields null.
  if (!ElementIndex(name, index)) return TJObject::GetValueImpl(name, out, param);
  GetItem(index, out);
  return true;
}

void RegisterHtmlObjects(TJEngine& engine) {
  // HtmlTag ignores its constructor arguments. HtmlParser passes them on for an initial parse.
  engine.RegisterObjectClass("HtmlTag", [](BaseEngine* e, TJValueList*) -> TJObject* { return new TJHtmlTagObject(e); });
  engine.RegisterObjectClass("HtmlParser",
                             [](BaseEngine* e, TJValueList* p) -> TJObject* { return new TJHtmlParserObject(e, p); });
}

}  // namespace kestrin::script
