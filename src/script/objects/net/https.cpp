// The HTTPS client over the internet transport. Transport failures become ESocketError
// with the internet library's numbers ("socket error no.12045").
#include "script/objects/net/https.h"

#include "platform/net/internet_errors.h"
#include "script/core/script_string.h"
#include "script/objects/net/socket_errors.h"
#include "script/objects/net/status_texts.h"

namespace kestrin::script {
namespace {

// Flags of every request; SendRequest adds kSecureFlags only when the URL's protocol is "https".
constexpr uint32_t kPlainFlags = net::INTERNET_FLAG_RELOAD | net::INTERNET_FLAG_NO_AUTO_REDIRECT |
                                 net::INTERNET_FLAG_HYPERLINK | net::INTERNET_FLAG_NO_UI;
constexpr uint32_t kSecureFlags = net::INTERNET_FLAG_SECURE | net::INTERNET_FLAG_IGNORE_CERT_DATE_INVALID;

// Runs a transport call, its failure turned into ESocketError of the same number.
template <class F>
auto transport_call(F&& f) -> decltype(f()) {
  // Only net::InternetError is translated. Any other exception passes through unchanged, and f's
  // result is returned as it is.
  try {
    return f();
  } catch (const net::InternetError& e) {
    throw ESocketError(e.code());
  }
}

}  // namespace

// Disconnect runs only for an open connection, so destroying an unused client fires no
// OnDisconnect.
TnHTTPS::~TnHTTPS() {
  if (Connected) Disconnect();
}

// The transport is made on first use. Disconnect checks transport_ itself, so closing never
// creates one.
net::InternetTransport& TnHTTPS::Transport() {
  if (!transport_) transport_ = std::make_unique<net::InternetTransport>();
  return *transport_;
}

// Both report the Disconnected flag that ReadChunk keeps; the socket argument is ignored.
bool TnHTTPS::IsDisconnected(int) { return Disconnected; }

bool TnHTTPS::EndOfData() { return Disconnected; }

int TnHTTPS::Receive(void* buf, int len) { return ReadChunk(buf, len); }

// Always ends in ESocketCancel, after closing an open connection.
void TnHTTPS::Cancel() {
  Status(4, [] { return "rtn>" + T().cancelling; });
  if (Connected) Disconnect();
  throw ESocketCancel();
}

// Opens the transport through Proxy and sets its time-outs in milliseconds (a Timeout of 30 gives
// 30000) before the connect loop.
void TnHTTPS::Connect() {
  if (Connected) Disconnect();
  transport_call([&] { Transport().open(Proxy); });
  Transport().setTimeouts(Timeout * 1000);
  for (int attempts = 1;; ++attempts) {
    Status(4, [&] { return "rtn>" + Host + T().connecting; });
    try {
      Transport().connect(Host, Port);
      break;
    } catch (const net::InternetError& e) {
      LastError = e.code();
      Status(2, [&] { return "err>" + Host + ":" + std::to_string(Port) + T().connect_failed; });
      bool retry = false;
      if (OnHostNotFound) OnHostNotFound(retry);
      if (OnConnectFailed) OnConnectFailed(*this);
      if (OnError) OnError(*this, e.code(), "connect error");
      // A retry happens only when OnHostNotFound sets `retry`, with five attempts at most. If the
      // handler always asks for one, the fifth failure still throws the transport's code.
      if (!retry || attempts >= 5) throw ESocketError(e.code());
    }
  }
  Status(2, [&] { return "suc>" + Host + ":" + std::to_string(Port) + T().connect_succeeded; });
  // Set only after a connect succeeds, so a throwing attempt leaves Connected false.
  Connected = true;
  if (OnConnect) OnConnect(*this);
}

void TnHTTPS::Disconnect() {
  // OnDisconnect fires on every call; only the status line depends on having been connected.
  if (Connected) Status(2, [&] { return "nfo>" + Host + T().disconnecting; });
  if (transport_) transport_->close();
  Connected = false;
  if (OnDisconnect) OnDisconnect(*this);
}

void TnHTTPS::SendRequest(const std::string& url, const std::string& method_in, const std::string& body) {
  // A copy, because PrepareRequest may change the method, for instance through OnBeforeRequest.
  std::string method = method_in;
  const TUrlInfo info = PrepareRequest(url, method, body);
  const std::string path = RequestPath(info);
  const bool secure = info.Protocol == "https";
  Host = info.Host;
  // A port text that is no number falls back to 443 for https and 80 otherwise.
  Port = PortNumber(info.Port, secure ? 443 : 80);
  Connect();
  Status(2, [] { return "rtn>" + T().sending_request; });
  // SendCommand only logs. The transport builds the request line from method, path and Version,
  // and it takes the headers as header_text.
  SendCommand(method + " " + path + " HTTP/" + Version, true);
  std::string header_text;
  // Through a proxy's tunnel the headers reach the server itself: Proxy-Authorization goes
  // only in a plain request to the proxy.
  for (const std::string& line : RequestHeaderLines(!Proxy.empty() && !secure)) {
    SendCommand(line, true);
    header_text += line + "\r\n";
  }
  RequestFlags = kPlainFlags | (secure ? kSecureFlags : 0);
  transport_call([&] {
    Transport().openRequest(method, path, Version, RequestFlags);
    // A body goes out only when HasRequestBody accepts the method and body; otherwise an empty
    // view is sent.
    Transport().send(header_text, HasRequestBody(method, body) ? std::string_view(body) : std::string_view());
  });
}

void TnHTTPS::ReadResponse() {
  StartResponse();
  const std::string raw = transport_call([&] { return Transport().rawHeaders(); });
  size_t pos = 0;
  while (pos < raw.size()) {
    // A last line without CR LF is still taken. Empty lines are skipped, so no blank reaches
    // ParseResponseLine or ResponseText.
    size_t end = raw.find("\r\n", pos);
    if (end == std::string::npos) end = raw.size();
    const std::string line = raw.substr(pos, end - pos);
    pos = end + 2;
    if (line.empty()) continue;
    Status(2, [&] { return "res>" + line; });
    ResponseText += line + "\r\n";
    ParseResponseLine(line);
  }
  LastReply = ResponseText;
  // The transport has framed the body already: read it until no more data comes.
  BodyFraming = net::HttpBodyDecoder(net::HttpBodyDecoder::Framing::UntilClose, 0);
  // Cleared so that the body reads that follow FinishResponse are not taken as an end at once.
  Disconnected = false;
  FinishResponse();
}

int TnHTTPS::ReadChunk(void* buf, int len) {
  // Set first and cleared only when bytes arrive, so a read of zero bytes marks the end of data
  // for EndOfData and ReadChunksTo. A negative len asks for zero bytes.
  Disconnected = true;
  size_t n = 0;
  try {
    n = Transport().read(static_cast<char*>(buf), static_cast<size_t>(std::max(len, 0)), ReceiveDeadline());
  } catch (const net::InternetError& e) {
    LastError = e.code();
    Status(2, [] { return std::string("err>socket error"); });
    if (OnError) OnError(*this, e.code(), e.what());
    throw ESocketError(e.code());
  }
  if (n > 0) {
    Disconnected = false;
    BytesRead += static_cast<int64_t>(n);
    BytesTotal += static_cast<int64_t>(n);
  }
  bool cancel = false;
  if (OnRead) OnRead(*this, static_cast<int>(n), cancel);
  // The bytes are already counted when OnRead's cancel turns into ESocketError(0).
  if (cancel) throw ESocketError(0);
  return static_cast<int>(n);
}

void TnHTTPS::ReadChunksTo(TnStream& stream, int count) {
  // Reads pieces of at most BufferSize. With count 5000 and a BufferSize of 4096, it reads 4096
  // and then 904. The loop also stops at the first empty read, and a count of 0 reads nothing.
  while (count == -1 || count > 0) {
    const int want = count == -1 ? BufferSize : std::min(count, BufferSize);
    const int n = ReadChunk(Buffer(), want);
    if (n > 0) {
      stream.Write(Buffer(), n);
      if (count != -1) count -= n;
    }
    if (EndOfData()) break;
  }
}

void TnHTTPS::CaptureRest(TnStream& sink) { ReadChunksTo(sink, -1); }

void TnHTTPS::RaiseBodyTimeout() {
  LastError = net::ERROR_INTERNET_TIMEOUT;
  Status(2, [] { return std::string("err>socket error"); });
  if (OnError) OnError(*this, LastError, "receive timed out");
  throw ESocketError(LastError);
}

void TnHTTPS::CaptureStream(TnStream& stream, int count) {
  // Appends: the position moves to the stream's end first.
  stream.SetPosition(stream.Size());
  ReadChunksTo(stream, count);
}

void TnHTTPS::Read(std::string& s, int count) {
  // Appends to `s`, capped at kMaxStringBytes; ReadString clears `s` before it calls this.
  TnStringStream stream(s, kMaxStringBytes);
  stream.SetPosition(static_cast<int64_t>(s.size()));
  ReadChunksTo(stream, count);
}

void TnHTTPS::ReadString(std::string& s, int count) {
  s.clear();
  Read(s, count);
}

void TnHTTPS::ReadLn(std::string& s) {
  s.clear();
  char c = 0;
  // Reads byte by byte. CR is dropped, and LF ends the line without being stored. An empty read
  // also ends the line, and a line over kMaxLineBytes raises ELocalError.
  while (ReadChunk(&c, 1) == 1 && c != '\n') {
    if (c == '\r') continue;
    if (s.size() >= kMaxLineBytes) throw ELocalError("line too long");
    s += c;
    if (EndOfData()) break;
  }
}

void TnHTTPS::SendCommand(const std::string& cmd, bool) {
  // Nothing is sent here, because the transport carries the request; only non-blank commands are
  // logged.
  if (!TrimText(cmd).empty()) Status(2, [&] { return "cmd>" + cmd; });
}

}  // namespace kestrin::script
