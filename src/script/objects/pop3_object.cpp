// "POP3": login, fetches into the "Mail" object, deletions and their outcome events.
#include "script/objects/pop3_object.h"

#include <string>
#include <vector>

#include "script/core/engine.h"
#include "script/core/value_list.h"
#include "script/objects/mail_object.h"

namespace kestrin::script {
namespace {

// Publishes the "POP3" script class over a TnPOP3 client that the socket base owns. The property
// accessors forward to the client's fields. The methods connect, disconnect, getMail, getSummary
// and delete each run their client call under Guard, so any failure reaches the script as a socket
// error. A fetched message is copied from the client's Mail into this object's own mail object,
// which the script reads through "mail". The constructor routes the client's success and failure
// callbacks to script events and gives SetSocket a detacher that clears them before the client
// goes.
TJPOP3Object& Pop3Of(TJObject& self) { return static_cast<TJPOP3Object&>(self); }

Value GetAttachPath(TJObject& self) { return Value::String(StrRef(Pop3Of(self).Client().AttachPath)); }
void SetAttachPath(TJObject& self, const Value& v) { Pop3Of(self).Client().AttachPath = ValueToStdString(v); }
Value GetDeleteOnRead(TJObject& self) { return Value::Bool(Pop3Of(self).Client().DeleteOnRead); }
void SetDeleteOnRead(TJObject& self, const Value& v) { Pop3Of(self).Client().DeleteOnRead = ValueToBool(v); }
Value GetMailCount(TJObject& self) { return Value::Integer(Pop3Of(self).Client().MailCount); }
Value GetPassword(TJObject& self) { return Value::String(StrRef(Pop3Of(self).Client().Password)); }
void SetPassword(TJObject& self, const Value& v) { Pop3Of(self).Client().Password = ValueToStdString(v); }
Value GetUserId(TJObject& self) { return Value::String(StrRef(Pop3Of(self).Client().UserName)); }
void SetUserId(TJObject& self, const Value& v) { Pop3Of(self).Client().UserName = ValueToStdString(v); }
Value GetMail(TJObject& self) { return Pop3Of(self).Mail(); }

// Built once, on first use. The base properties (timeout, debug, byte counters) come first and
// these follow them. "length" is a second read-only name for mailCount.
const std::vector<PropDef>& Pop3Props() {
  static const std::vector<PropDef> props = TJBaseSocketObject::WithBaseProps({
      {"attachPath", GetAttachPath, SetAttachPath}, {"deleteOnRead", GetDeleteOnRead, SetDeleteOnRead},
      {"mailCount", GetMailCount, nullptr}, {"length", GetMailCount, nullptr},
      {"password", GetPassword, SetPassword}, {"userid", GetUserId, SetUserId}, {"mail", GetMail, nullptr},
      {"host", GetSocketHost, SetSocketHost}, {"port", GetSocketPort, SetSocketPort}});
  return props;
}

// The result is the object itself. It is set before the client call, and a failure raises from
// Guard instead of returning.
void PConnect(TJObject& self, TJValueList&, Value& result) {
  result = Value::Object(&self);
  TJBaseSocketObject::Guard({"POP3", "connect"}, [&] { Pop3Of(self).Client().Connect(); });
}

void PDisconnect(TJObject& self, TJValueList&, Value& result) {
  result = Value::Object(&self);
  TJBaseSocketObject::Guard({"POP3", "disconnect"}, [&] { Pop3Of(self).Client().Disconnect(); });
}

// getMail(index) and getSummary(index): the fetched message becomes the mail object's.
void Fetch(TJObject& self, TJValueList& params, Value& result, bool summary) {
  TJPOP3Object& pop3 = Pop3Of(self);
  // This name is the one a failure reports, e.g. "POP3" "getSummary" with SocketFetch, which
  // leaves out the " error" suffix.
  const TJBaseSocketObject::Method message{"POP3", summary ? "getSummary" : "getMail", ScriptError::SocketFetch};
  // A missing index raises the same error a failed fetch would, before any network traffic.
  if (params.GetCount() < 1) TJBaseSocketObject::RaiseSocketError(message);
  const int index = ValueToInteger(params.GetValue(0));
  TJBaseSocketObject::Guard(message, [&] {
    if (summary) pop3.Client().GetSummary(index);
    else pop3.Client().GetMail(index);
  });
  // This is reached only when the fetch did not raise, so after a failed fetch the mail object
  // keeps its previous message. The object is null once OnKill has cleared mail_.
  if (auto* mail = static_cast<TJMailObject*>(pop3.Mail().object())) mail->CopyFrom(pop3.Client().Mail);
  result = pop3.Mail();
}
void PGetMail(TJObject& self, TJValueList& params, Value& result) { Fetch(self, params, result, false); }
void PGetSummary(TJObject& self, TJValueList& params, Value& result) { Fetch(self, params, result, true); }

// Used both by PDelete's argument check and by its guard, so both failures name "POP3" "delete".
constexpr TJBaseSocketObject::Method kDelete{"POP3", "delete", ScriptError::SocketFetch};

void PDelete(TJObject& self, TJValueList& params, Value& result) {
  result = Value::Object(&self);
  if (params.GetCount() < 1) TJBaseSocketObject::RaiseSocketError(kDelete);
  const int index = ValueToInteger(params.GetValue(0));
  TJBaseSocketObject::Guard(kDelete, [&] { Pop3Of(self).Client().Delete(index); });
}

}  // namespace

TJPOP3Object::TJPOP3Object(BaseEngine* engine, const TJValueList* params)
    : TJBaseSocketObject(engine, Pop3Props()), mail_(NewHostObject<TJMailObject>(engine)) {
  SetObjectName("POP3");
  auto client = std::make_unique<TnPOP3>(kObjectSocketBufferSize);
  TakeHostAndPort(*client, params);
  // Fire checks for a handler on each call, so these callbacks cost nothing when the script
  // defines no onSuccess or onFailure.
  client->OnSuccess = [this](TnPOP3&) { Fire("onSuccess"); };
  client->OnFailure = [this](TnPOP3&) { Fire("onFailure"); };
  TnPOP3* c = client.get();
  // The raw pointer is taken before the move because `client` is empty afterwards. DetachSocket
  // runs this lambda before it destroys the client, so `c` is still live, and clearing the
  // callbacks stops them reaching `this`.
  SetSocket(std::move(client), [c] {
    c->OnSuccess = nullptr;
    c->OnFailure = nullptr;
  });
  // Six of these names are raised by the base's socket dispatchers. onSuccess and onFailure come
  // from the client callbacks above.
  DefineEvents({"onStatus", "onConnect", "onDisconnect", "onError", "onFailure", "onRead", "onWrite", "onSuccess"});
}

const ClassInfo& TJPOP3Object::Class() const {
  static const ClassInfo info(&BaseClass(), {{"connect", PConnect}, {"open", PConnect},
      {"disconnect", PDisconnect}, {"close", PDisconnect}, {"getMail", PGetMail},
      {"getSummary", PGetSummary}, {"delete", PDelete}});
  return info;
}

void TJPOP3Object::OnKill() {
  TJBaseSocketObject::OnKill();
  // The base runs first, so the client and its callbacks are gone before the mail object's
  // reference is dropped.
  mail_ = Value();
}

void RegisterPOP3Object(TJEngine& engine) {
  engine.RegisterObjectClass("POP3", [](BaseEngine* e, TJValueList* p) -> TJObject* { return new TJPOP3Object(e, p); });
}

}  // namespace kestrin::script
