// "TCPSocket": methods, properties and the adoption of accepted connections.
#include "script/objects/tcp_socket_object.h"

#include <memory>
#include <string>
#include <vector>

#include "script/builtins/script_path.h"
#include "script/core/engine.h"
#include "script/core/factory.h"
#include "script/core/value_list.h"
#include "script/objects/net/receive_budget.h"
#include "script/objects/net/socket_errors.h"

namespace kestrin::script {
namespace {

// The static cast assumes `self` is a socket object; the functions below are reached through the
// class table of TJTCPSocketObject, whose constructor installs the socket with SetSocket.
TnSocket& SocketOf(TJObject& self) { return static_cast<TJBaseSocketObject&>(self).Socket(); }

// Built once on first use and shared by every TCPSocket object: the base socket properties plus
// "host" and "port".
const std::vector<PropDef>& TcpProps() {
  static const std::vector<PropDef> props =
      TJBaseSocketObject::WithBaseProps({{"host", GetSocketHost, SetSocketHost}, {"port", GetSocketPort, SetSocketPort}});
  return props;
}

template <class Body>
void Run(TJObject& self, std::string_view method, Body&& body) {
  TJBaseSocketObject::Guard({"TCPSocket", method}, [&] { body(SocketOf(self)); });
}

void TConnect(TJObject& self, TJValueList&, Value& result) {
  // The result is the object itself, so script calls can be chained; open is an alias of connect.
  result = Value::Object(&self);
  Run(self, "connect", [](TnSocket& s) { s.Connect(); });
}

void TDisconnect(TJObject& self, TJValueList&, Value& result) {
  result = Value::Object(&self);
  Run(self, "disconnect", [](TnSocket& s) { s.Disconnect(); });
}

// The cancel disconnects and raises "cancel" to the operation it stops; called on its own,
// there is no operation to stop.
void TAbort(TJObject& self, TJValueList&, Value& result) {
  result = Value::Object(&self);
  // Only ESocketCancel is swallowed here, so abort returns normally after stopping; any other
  // exception from Abort still reaches Guard.
  Run(self, "abort", [](TnSocket& s) {
    try {
      s.Abort();
    } catch (const ESocketCancel&) {
    }
  });
}

void TBind(TJObject& self, TJValueList&, Value& result) {
  result = Value::Object(&self);
  // Script "bind" puts the socket into the listening state through Listen.
  Run(self, "bind", [](TnSocket& s) { s.Listen(); });
}

void TAccept(TJObject& self, TJValueList&, Value& result) {
  int handle = -1;
  // A negative handle is turned into an error inside Run, so Guard reports it like any other
  // accept failure and the code after Run is not reached.
  Run(self, "accept", [&](TnSocket& s) {
    handle = s.Accept();
    if (handle < 0) throw ELocalError("accept failed");
  });
  BaseEngine* engine = self.Engine();
  if (!engine) return;
  // The accepted handle is the only constructor parameter, which MakeSocket treats as an accepted
  // connection; for example Accept returning 7 yields Create("TCPSocket", [7]). Without an engine
  // the result is left unchanged.
  TJValueList params{Value::Integer(handle)};
  result = engine->Factory().Create("TCPSocket", &params);
}

void TRead(TJObject& self, TJValueList& params, Value& result) {
  // No argument or a negative one both become -1; for example read(100) passes 100 and read(-5)
  // passes -1.
  const int count = params.GetCount() > 0 ? ValueToInteger(params.GetValue(0)) : -1;
  // Received straight into the script string: a long read is not copied once more.
  TnScriptTextStream text;
  Run(self, "read", [&](TnSocket& s) { s.CaptureStream(text, count < 0 ? -1 : count); });
  result = Value::String(text.Take());
}

// The line as a whole comes within one time-out, as a protocol reply does, so a peer
// trickling bytes still ends.
void TReadln(TJObject& self, TJValueList&, Value& result) {
  std::string line;
  Run(self, "readln", [&](TnSocket& s) {
    // The deadline object lives only for this ReadLn and is destroyed when the lambda returns or
    // throws.
    const ScopedReceiveDeadline deadline(s, ScopedReceiveDeadline::After(s.Timeout));
    s.ReadLn(line);
  });
  result = Value::String(StrRef(line));
}

void TWrite(TJObject& self, TJValueList& params, Value& result) {
  result = Value::Object(&self);
  // A write without an argument sends nothing and still returns the object.
  if (params.GetCount() < 1) return;
  Run(self, "write", [&](TnSocket& s) { s.SendString(ArgText(params, 0)); });
}

void TWriteln(TJObject& self, TJValueList& params, Value& result) {
  result = Value::Object(&self);
  // Unlike write, there is no argument check, so SendLine is called with ArgText(params, 0) even
  // when no argument was given.
  Run(self, "writeln", [&](TnSocket& s) { s.SendLine(ArgText(params, 0)); });
}

void TCapture(TJObject& self, TJValueList& params, Value& result) {
  result = Value::Object(&self);
  // A capture without a file name does nothing.
  if (params.GetCount() < 1) return;
  Run(self, "capture", [&](TnSocket& s) { s.CaptureFile(ArgText(params, 0)); });
}

// A file that cannot be read is an error, not an empty send.
void TSendFile(TJObject& self, TJValueList& params, Value& result) {
  result = Value::Object(&self);
  if (params.GetCount() < 1) return;
  Run(self, "sendFile", [&](TnSocket& s) {
    const std::string name = ArgText(params, 0);
    // The probe only checks that the file opens for reading under the OS form of the script path;
    // it is closed again before SendFile opens the file by its script name.
    TSafeFileStream probe;
    if (!probe.Open(ScriptPathToOs(name), fmOpenRead | fmShareDenyWrite, false)) throw ELocalError("cannot open " + name);
    probe.Close(false);
    s.SendFile(name);
  });
}

// Called directly rather than through Run, so no Guard wraps it.
void TIsConnected(TJObject& self, TJValueList&, Value& result) { result = Value::Bool(SocketOf(self).IsConnected()); }

std::unique_ptr<TnSocket> MakeSocket(const TJValueList* params) {
  // With no parameters the object gets a new unconnected socket of the object buffer size.
  if (!params || params->GetCount() == 0) return std::make_unique<TnSocket>(kObjectSocketBufferSize);
  const int handle = ValueToInteger(params->GetValue(0));
  // Only a non-negative handle that ClaimAcceptedHandle accepts is adopted; otherwise a socket
  // error is raised under "TCPSocket"/"create" and no object is built.
  if (handle < 0 || !TnSocket::ClaimAcceptedHandle(handle)) TJBaseSocketObject::RaiseSocketError({"TCPSocket", "create"});
  return std::make_unique<TnSocket>(TnSocket::Accepted{}, handle, kObjectSocketBufferSize);
}

}  // namespace

TJTCPSocketObject::TJTCPSocketObject(BaseEngine* engine, const TJValueList* params)
    : TJBaseSocketObject(engine, TcpProps()) {
  SetObjectName("TCPSocket");
  SetSocket(MakeSocket(params));
  DefineEvents({"onStatus", "onConnect", "onDisconnect", "onError", "onRead", "onWrite"});
}

const ClassInfo& TJTCPSocketObject::Class() const {
  // Built once and shared; "open" and "close" map to the same functions as "connect" and
  // "disconnect".
  static const ClassInfo info(&BaseClass(), {{"connect", TConnect}, {"open", TConnect},
      {"disconnect", TDisconnect}, {"close", TDisconnect}, {"abort", TAbort}, {"bind", TBind},
      {"accept", TAccept}, {"read", TRead}, {"readln", TReadln}, {"write", TWrite},
      {"writeln", TWriteln}, {"capture", TCapture}, {"sendFile", TSendFile},
      {"isConnected", TIsConnected}});
  return info;
}

void RegisterTCPSocketObject(TJEngine& engine) {
  // The factory passes its parameter list straight to the constructor, so a script socket created
  // without arguments gets a fresh socket and one created with a handle adopts it.
  engine.RegisterObjectClass("TCPSocket",
                             [](BaseEngine* e, TJValueList* p) -> TJObject* { return new TJTCPSocketObject(e, p); });
}

}  // namespace kestrin::script
