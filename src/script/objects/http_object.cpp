// "HTTP", "HTTPS", "Request" and "Response": methods, properties and events.
#include "script/objects/http_object.h"

#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include "script/core/engine.h"
#include "script/core/factory.h"
#include "script/core/value_list.h"
#include "script/objects/cookie_object.h"
#include "script/objects/net/https.h"
#include "script/objects/net/socket_errors.h"

namespace kestrin::script {
namespace {

// "name: value" and CR LF for each data member of a header object.
std::string HeaderLines(TJObject& headers) {
  std::vector<StrRef> names;
  headers.GetMemberNames(names, 0, KindBit(vtFunction));
  std::string lines;
  for (const StrRef& name : names) {
    lines += name.view();
    lines += ": ";
    lines += ValueToStdString(headers.GetValue(name));
    lines += "\r\n";
  }
  return lines;
}

// ---- Response ----

TJResponseObject& ResponseOf(TJObject& self) { return static_cast<TJResponseObject&>(self); }

// These four have no setter, so the status fields can only be changed by Fill and ClearResponse.
Value GetCode(TJObject& self) { return Value::Integer(ResponseOf(self).code); }
Value GetHttpText(TJObject& self) { return Value::String(StrRef(ResponseOf(self).text)); }
Value GetResponseVersion(TJObject& self) { return Value::String(StrRef(ResponseOf(self).version)); }
Value GetCookie(TJObject& self) { return ResponseOf(self).Cookie(); }

constexpr PropDef kResponseProps[] = {{"code", GetCode, nullptr}, {"text", GetHttpText, nullptr},
    {"version", GetResponseVersion, nullptr}, {"cookie", GetCookie, nullptr}};

void RClear(TJObject& self, TJValueList&, Value& result) {
  // This resets code to 999 and empties text, version, headers, data members and cookies. It
  // returns the object so calls can chain.
  ResponseOf(self).ClearResponse();
  result = Value::Object(&self);
}

// Appends the names of `more` that `names` does not hold yet (a response may have
// thousands of header names).
void AppendNewNames(std::vector<StrRef>& names, const std::vector<StrRef>& more) {
  // The set is seeded with the names already present, so duplicates from more are dropped. Hash
  // lookups keep this linear in the number of names. The views point into StrRefs that both
  // vectors hold for the whole call.
  std::unordered_set<std::string_view> seen;
  for (const StrRef& name : names) seen.insert(name.view());
  for (const StrRef& name : more)
    if (seen.insert(name.view()).second) names.push_back(name);
}

void AppendProperties(TJObject& self, std::vector<StrRef>& names) {
  std::vector<StrRef> props;
  if (PublishedProperties* p = self.Published()) p->ListNames(props, false);
  AppendNewNames(names, props);
}

// getKeys lists the header names too, beside the members and properties.
void RGetKeys(TJObject& self, TJValueList&, Value& result) {
  std::vector<StrRef> names, data;
  // A mask of 0 keeps function members as well.
  self.GetMemberNames(names, 0, 0);
  ResponseOf(self).GetDataNames(data);
  AppendNewNames(names, data);
  // Members and header names are sorted together. Property names are then appended after them,
  // outside that sort.
  TJObject::SortMemberNames(names);
  AppendProperties(self, names);
  // Without an engine no array can be made, and result is left as it was.
  if (!self.Engine()) return;
  TJValueList items;
  for (const StrRef& name : names) items.AddString(name);
  result = self.Engine()->NewArray(items);
}

// ---- HTTP ----

TJHTTPObject& HttpOf(TJObject& self) { return static_cast<TJHTTPObject&>(self); }

Value GetRequestHeader(TJObject& self) { return HttpOf(self).RequestHeader(); }
Value GetResponseHeader(TJObject& self) { return HttpOf(self).ResponseHeader(); }
Value GetVersion(TJObject& self) { return Value::String(StrRef(HttpOf(self).Client().Version)); }
void SetVersion(TJObject& self, const Value& v) { HttpOf(self).Client().Version = ValueToStdString(v); }
// This is a read-only view of the client's ContentLength as the client last set it.
Value GetHttpLength(TJObject& self) { return NumberValue(HttpOf(self).Client().ContentLength); }
Value GetAutoRedirect(TJObject& self) { return Value::Bool(HttpOf(self).Client().AutoRedirect); }
void SetAutoRedirect(TJObject& self, const Value& v) { HttpOf(self).Client().AutoRedirect = ValueToBool(v); }
Value GetProxy(TJObject& self) { return Value::String(StrRef(HttpOf(self).Client().Proxy)); }
void SetProxy(TJObject& self, const Value& v) { HttpOf(self).Client().Proxy = ValueToStdString(v); }

const std::vector<PropDef>& HttpProps() {
  // The vector is built on the first call and shared by every HTTP and HTTPS object. WithBaseProps
  // adds the socket base properties to these.
  static const std::vector<PropDef> props = TJBaseSocketObject::WithBaseProps({
      {"requestHeader", GetRequestHeader, nullptr}, {"responseHeader", GetResponseHeader, nullptr},
      {"version", GetVersion, SetVersion}, {"length", GetHttpLength, nullptr},
      {"autoRedirect", GetAutoRedirect, SetAutoRedirect}, {"proxy", GetProxy, SetProxy}});
  return props;
}

// One exchange under the error rule, framed by the header copies.
template <class Body>
void Exchange(TJObject& self, std::string_view method, Body&& body) {
  TJHTTPObject& http = HttpOf(self);
  // Guard runs the body labelled with the class and method name. The rethrow hands a failure on to
  // it, after the response headers have been refreshed.
  TJBaseSocketObject::Guard({"HTTP", method}, [&] {
    // Request headers are copied into the client before each exchange, so edits the script made
    // since the last call are sent.
    http.CopyRequestHeader();
    try {
      body(http.Client());
    } catch (...) {
      http.RefreshResponseHeader();
      throw;
    }
    http.RefreshResponseHeader();
  });
}

// A method that reads or writes the connection as it stands.
template <class Body>
void OnConnection(TJObject& self, std::string_view method, Body&& body) {
  // No header copies happen here. This suits reads and writes on a connection that is already
  // open.
  TJBaseSocketObject::Guard({"HTTP", method}, [&] { body(HttpOf(self).Client()); });
}

// get and post receive the body straight into the script string they return.
void HGet(TJObject& self, TJValueList& params, Value& result) {
  // With no URL, result stays untouched.
  if (params.GetCount() < 1) return;
  TnScriptTextStream data;
  Exchange(self, "get", [&](TnHTTP& c) { c.Get(ArgText(params, 0), data); });
  // The body gathered in the stream becomes the returned script string through Take.
  result = Value::String(data.Take());
}

void HGetFile(TJObject& self, TJValueList& params, Value& result) {
  result = Value::Object(&self);
  // getFile(url, path) needs both arguments. It returns the object either way.
  if (params.GetCount() < 2) return;
  Exchange(self, "getFile", [&](TnHTTP& c) { c.GetFile(ArgText(params, 0), ArgText(params, 1)); });
}

void HPost(TJObject& self, TJValueList& params, Value& result) {
  // post(url, data) needs both arguments. Otherwise result is left untouched.
  if (params.GetCount() < 2) return;
  TnScriptTextStream data;
  Exchange(self, "post", [&](TnHTTP& c) { c.Post(ArgText(params, 0), ArgText(params, 1), data); });
  result = Value::String(data.Take());
}

void HHead(TJObject& self, TJValueList& params, Value& result) {
  result = Value::Object(&self);
  if (params.GetCount() < 1) return;
  Exchange(self, "head", [&](TnHTTP& c) { c.Head(ArgText(params, 0)); });
}

// request(method, url [, data]): the request line and headers (the script's too), no
// response yet.
void HRequest(TJObject& self, TJValueList& params, Value& result) {
  result = Value::Object(&self);
  // request needs at least a method and a URL. Note that SendRequest receives the URL first, then
  // the method, then the optional data.
  if (params.GetCount() < 2) return;
  TJHTTPObject& http = HttpOf(self);
  // This is not wrapped by Exchange, so the Response object is not refreshed here. A later
  // response() call reads the reply and fills it.
  TJBaseSocketObject::Guard({"HTTP", "request"}, [&] {
    http.CopyRequestHeader();
    http.Client().SendRequest(ArgText(params, 1), ArgText(params, 0), ArgText(params, 2));
  });
}

void HResponse(TJObject& self, TJValueList&, Value& result) {
  result = Value::Object(&self);
  // This reads the reply to an earlier request(), then refreshes the Response object, even when
  // reading fails.
  Exchange(self, "response", [](TnHTTP& c) { c.ReadResponse(); });
}

void HCapture(TJObject& self, TJValueList& params, Value& result) {
  result = Value::Object(&self);
  if (params.GetCount() < 1) return;
  OnConnection(self, "capture", [&](TnHTTP& c) { c.CaptureFile(ArgText(params, 0)); });
}

void HRead(TJObject& self, TJValueList& params, Value& result) {
  // Any negative count is passed on as -1, the same as calling read() with no argument. For
  // example, read(-5) sends -1.
  const int count = params.GetCount() > 0 ? ValueToInteger(params.GetValue(0)) : -1;
  std::string data;
  OnConnection(self, "read", [&](TnHTTP& c) { c.ReadString(data, count < 0 ? -1 : count); });
  result = Value::String(StrRef(data));
}

void HReadln(TJObject& self, TJValueList&, Value& result) {
  std::string line;
  OnConnection(self, "readln", [&](TnHTTP& c) { c.ReadLn(line); });
  result = Value::String(StrRef(line));
}

void Write(TJObject& self, TJValueList& params, Value& result, bool line) {
  result = Value::Object(&self);
  if (params.GetCount() < 1) return;
  OnConnection(self, line ? "writeln" : "write", [&](TnHTTP& c) {
    // CanWrite is false for HTTPS objects. The error is thrown inside Guard, like any failure on
    // the connection.
    if (!HttpOf(self).CanWrite()) throw ELocalError("no writes on this connection");
    if (line) c.SendLine(ArgText(params, 0));
    else c.SendString(ArgText(params, 0));
  });
}
void HWrite(TJObject& self, TJValueList& params, Value& result) { Write(self, params, result, false); }
void HWriteln(TJObject& self, TJValueList& params, Value& result) { Write(self, params, result, true); }

void HConnect(TJObject& self, TJValueList&, Value& result) {
  result = Value::Object(&self);
  // The class table also maps open to this method and close to disconnect.
  OnConnection(self, "connect", [](TnHTTP& c) { c.Connect(); });
}

void HDisconnect(TJObject& self, TJValueList&, Value& result) {
  result = Value::Object(&self);
  OnConnection(self, "disconnect", [](TnHTTP& c) { c.Disconnect(); });
}

}  // namespace

// ---- TJRequestObject ----

TJRequestObject::TJRequestObject(BaseEngine* engine) : TJObject(engine) { SetObjectName("Request"); }

// Member order follows GetMemberNames. Function members are left out.
StrRef TJRequestObject::ToString(const Value*) { return StrRef(HeaderLines(*this)); }

void TJRequestObject::CopyTo(TRequestHeader& headers) {
  // Reset runs first, so headers from an earlier exchange that the script has since removed are
  // not sent again.
  headers.Reset();
  std::vector<StrRef> names;
  GetMemberNames(names, 0, KindBit(vtFunction));
  for (const StrRef& name : names) headers.SetHeader(std::string(name.view()), ValueToStdString(GetValue(name)));
}

// ---- TJResponseObject ----

TJResponseObject::TJResponseObject(BaseEngine* engine)
    : TJObject(engine), cookie_(NewHostObject<TJCookieObject>(engine)), props_(*this, kResponseProps) {
  SetObjectName("Response");
}

const ClassInfo& TJResponseObject::Class() const {
  static const ClassInfo info(&BaseClass(), {{"clear", RClear}, {"getKeys", RGetKeys}});
  return info;
}

// cookie_ is emptied by OnKill, so this can return null. Fill and ClearResponse check for that.
TJCookieObject* TJResponseObject::CookieObject() const { return static_cast<TJCookieObject*>(cookie_.object()); }

StrRef TJResponseObject::ToString(const Value*) {
  std::vector<StrRef> names;
  GetDataNames(names);
  std::string lines;
  for (const StrRef& name : names) {
    lines += name.view();
    lines += ": ";
    lines += DataValue(name);
    lines += "\r\n";
  }
  // With version "1.1", code 200, text "OK" and one header Server: x, this gives "HTTP/1.1 200
  // OK\r\nServer: x\r\n".
  return StrRef("HTTP/" + version + " " + std::to_string(code) + " " + text + "\r\n" + lines);
}

bool TJResponseObject::GetValueImpl(const StrRef& name, Value& out, const Value* param) {
  // Members and properties are tried first, so a header can never hide "code" or a method.
  if (TJObject::GetValueImpl(name, out, param)) return true;
  // A dead object answers no header names.
  const std::string* value = Dead() ? nullptr : headers_.Find(name.view());
  if (!value) return false;
  out = Value::String(StrRef(*value));
  return true;
}

bool TJResponseObject::HasKey(const StrRef& name) { return TJObject::HasKey(name) || headers_.HasKey(name.view()); }

bool TJResponseObject::RemoveKey(const StrRef& name) {
  // The header is removed first. When a member and a header share a name, a single call removes
  // only the header.
  if (headers_.Remove(name.view())) return true;
  return TJObject::RemoveKey(name);
}

void TJResponseObject::GetDataNames(std::vector<StrRef>& out) {
  std::vector<StrRef> names, headers;
  GetMemberNames(names, 0, KindBit(vtFunction));
  for (const std::string& header : headers_.Keys()) headers.emplace_back(header);
  AppendNewNames(names, headers);
  SortMemberNames(names);
  // Names are appended, so whatever out already holds is kept.
  out.insert(out.end(), names.begin(), names.end());
}

std::string TJResponseObject::DataValue(const StrRef& name) {
  PropertyMap::Entry* member = members().Find(name);
  // A live data member wins over a header with the same name. A function member or a removed entry
  // falls through to the header.
  if (member && !member->removed() && member->value.type() != vtFunction) return ValueToStdString(member->value);
  return headers_.GetValue(name.view());
}

void TJResponseObject::GetPropertyNames(std::vector<StrRef>& out) {
  std::vector<StrRef> names;
  GetDataNames(names);
  AppendProperties(*this, names);
  out.insert(out.end(), names.begin(), names.end());
}

void TJResponseObject::Fill(const TnHTTP& client) {
  // Data members the script stored on the Response are dropped along with the old headers.
  ClearDataMembers();
  headers_.Clear();
  const TResponseHeader& headers = client.ResponseHeader;
  // Each header is stored under its name so that GetValueImpl can find it.
  for (const std::string& name : headers.Headers.Keys()) headers_.SetValue(name, headers.GetHeader(name));
  code = client.ReplyCode;
  text = client.ReplyText;
  version = headers.Version;
  if (TJCookieObject* cookie = CookieObject()) cookie->Cookie().Assign(headers.Cookie);
}

void TJResponseObject::ClearResponse() {
  ClearDataMembers();
  headers_.Clear();
  // 999 is also the value code starts with, so a cleared Response matches a new one.
  code = 999;
  text.clear();
  version.clear();
  if (TJCookieObject* cookie = CookieObject()) cookie->Cookie().Clear();
}

// ---- TJHTTPObject ----

TJHTTPObject::TJHTTPObject(BaseEngine* engine, std::unique_ptr<TnHTTP> client, const char* name, bool tls)
    : TJBaseSocketObject(engine, HttpProps()), request_(NewHostObject<TJRequestObject>(engine)),
      response_(NewHostObject<TJResponseObject>(engine)), tls_(tls) {
  SetObjectName(name);
  // Each client callback only fires the matching script event.
  client->OnBeforeRequest = [this](TnHTTP&, std::string&, std::string&, TRequestHeader&) { Fire("onRequest"); };
  client->OnResponseHeader = [this](TnHTTP&, const std::string&, const std::string&, const std::string&, std::string&,
                                    int&, TResponseHeader&) { Fire("onResponse"); };
  client->OnComplete = [this] { Fire("onSuccess"); };
  client->OnFailed = [this] { Fire("onFailure"); };
  // The raw pointer is taken before the move, because client is empty afterwards.
  TnHTTP* c = client.get();
  // The cleanup sets every callback back to null. After it runs, the client no longer fires events
  // on this object.
  SetSocket(std::move(client), [c] {
    c->OnBeforeRequest = nullptr;
    c->OnResponseHeader = nullptr;
    c->OnComplete = nullptr;
    c->OnFailed = nullptr;
  });
  DefineEvents({"onStatus", "onRequest", "onConnect", "onDisconnect", "onError", "onFailure", "onRead", "onWrite",
                "onResponse", "onSuccess"});
}

const ClassInfo& TJHTTPObject::Class() const {
  static const ClassInfo info(&BaseClass(), {{"get", HGet}, {"getFile", HGetFile}, {"post", HPost},
      {"head", HHead}, {"request", HRequest}, {"response", HResponse}, {"capture", HCapture},
      {"read", HRead}, {"readln", HReadln}, {"write", HWrite}, {"writeln", HWriteln},
      {"connect", HConnect}, {"open", HConnect}, {"disconnect", HDisconnect}, {"close", HDisconnect}});
  return info;
}

void TJHTTPObject::OnKill() {
  // The base class kills the socket first. Then the Request and Response objects are released.
  TJBaseSocketObject::OnKill();
  request_ = Value();
  response_ = Value();
}

void TJHTTPObject::CopyRequestHeader() {
  // After OnKill, request_ holds no object, so nothing is copied.
  if (auto* request = static_cast<TJRequestObject*>(request_.object())) request->CopyTo(Client().RequestHeader);
}

void TJHTTPObject::RefreshResponseHeader() {
  if (auto* response = static_cast<TJResponseObject*>(response_.object())) response->Fill(Client());
}

TJHTTPSObject::TJHTTPSObject(BaseEngine* engine)
    : TJHTTPObject(engine, std::make_unique<TnHTTPS>(kBufferSize), "HTTPS", true) {}

void RegisterHTTPObjects(TJEngine& engine) {
  // Neither class uses constructor arguments from the script.
  engine.RegisterObjectClass("HTTP", [](BaseEngine* e, TJValueList*) -> TJObject* { return new TJHTTPObject(e); });
  engine.RegisterObjectClass("HTTPS", [](BaseEngine* e, TJValueList*) -> TJObject* { return new TJHTTPSObject(e); });
}

}  // namespace kestrin::script
