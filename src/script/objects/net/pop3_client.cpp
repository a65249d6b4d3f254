// The POP3 client: login, fetching and deleting messages.
#include "script/objects/net/pop3_client.h"

#include "base/convert.h"
#include "base/cp932.h"
#include "script/objects/net/protocol_reply.h"
#include "script/objects/net/receive_budget.h"
#include "script/objects/net/socket_errors.h"
#include "script/objects/net/status_texts.h"

namespace kestrin::script {

// 110 is the standard POP3 port; a caller may change Port before connecting.
TnPOP3::TnPOP3(int buffer_size) : TnSocket(buffer_size) { Port = 110; }

TnPOP3::~TnPOP3() {
  try {
    Disconnect();
  } catch (...) {
    // A failing farewell must not escape a destructor.
  }
}

void TnPOP3::CheckReply() {
  SingleLineReplyEnd end;
  const std::string line = ReadProtocolReply(*this, end);
  // rfind with position 0 is a starts-with test. Text from the fifth character skips "+OK ", and
  // from the sixth skips "-ERR ".
  if (line.rfind("+OK", 0) == 0) {
    ReplyText = ReplyTextFrom(line, 5);
    return;
  }
  if (line.rfind("-ERR", 0) == 0) {
    ReplyText = ReplyTextFrom(line, 6);
    // ReplyText keeps the server's message from "-ERR", so a caller that catches the error can
    // still read it.
    throw EProtocolError("pop3", 500, line);
  }
  ReplyText.clear();
  throw EProtocolError("pop3", 999, line);
}

void TnPOP3::Connect() { Login(); }

void TnPOP3::Login() {
  TnSocket::Connect();
  // A bad greeting closes the connection before it raises, so no login is attempted.
  ReadGreeting(*this, [&] { CheckReply(); });
  Mail.Reset();
  Status(1, [] { return "nfo>" + J("loginします"); });
  RunLoginAttempts(
      *this,
      [&] {
        SendProtocolLine(*this, "USER " + UserName);
        CheckReply();
        SendProtocolLine(*this, "PASS " + Password);
        CheckReply();
      },
      [&] {
        Status(2, [] { return "err>" + J("useridがありません"); });
        throw EProtocolError("pop3", 999, "AuthenticationNeeded");
      });
  SendProtocolLine(*this, "STAT");
  CheckReply();
  // A STAT reply "+OK 3 4521" leaves "3 4521" in ReplyText, and its first word gives a MailCount
  // of 3.
  const auto count = TryStrToInt(ReplyText.substr(0, ReplyText.find(' ')));
  if (!count || *count < 0) throw EProtocolError("pop3", 999, LastReply);
  MailCount = *count;
}

void TnPOP3::Disconnect() {
  if (Connected) Status(1, [] { return "nfo>" + J("logoutします"); });
  // QUIT goes out only on a live socket. If it fails, the socket is still closed before the error
  // passes on.
  if (Connected && Socket != -1) {
    try {
      SendProtocolLine(*this, "QUIT");
      CheckReply();
    } catch (...) {
      TnSocket::Disconnect();
      throw;
    }
  }
  TnSocket::Disconnect();
}

// The message as a whole gets the budget of a transfer: the time-out, and more only as its
// bytes arrive, so a server trickling it ends after about the time-out.
std::string TnPOP3::ReadMessageText() {
  TransferBudget budget(Timeout);
  // The deadline is moved forward before each read, as the budget grows with the bytes received.
  ScopedReceiveDeadline deadline(*this, budget.Deadline());
  std::string text, line;
  for (;;) {
    if (Socket == -1) throw ELocalError("connection closed before the end of the message");
    if (budget.Expired()) RaiseReceiveTimeout();
    deadline.Set(budget.Deadline());
    ReadLn(line);
    // The two added bytes count the line end that each line had on the wire.
    budget.Received(line.size() + 2);
    // The closed state is read before the "." test, so a final "." is accepted even when the
    // server hangs up right after it.
    const bool closed = IsDisconnected(Socket);
    if (line == ".") return text;
    if (closed && line.empty()) throw ELocalError("connection closed before the end of the message");
    // RFC 1939: a line starting with "." was sent with one more "." before it.
    const size_t skip = !line.empty() && line[0] == '.' ? 1 : 0;
    // The limit is checked before appending and includes the CR LF about to be added, so text
    // never grows past MaxMessageBytes.
    if (text.size() + line.size() + 2 > MaxMessageBytes) throw ELocalError("message too long");
    text.append(line, skip);
    text += "\r\n";
    if (closed) throw ELocalError("connection closed before the end of the message");
  }
}

void TnPOP3::Fetch(const std::string& command, int index, bool write_attachments) {
  SendProtocolLine(*this, command);
  CheckReply();
  if (OnMailStart) OnMailStart(*this);
  Mail.Reset();
  // AttachPath is copied after Reset, because Reset empties it.
  Mail.AttachPath = AttachPath;
  const std::string text = ReadMessageText();
  if (write_attachments) Mail.Parse(text);
  else Mail.ParseText(text);
  Mail.Number = index;
  // Length is the size of the text after unstuffing, including the CR LF at each line's end, not
  // the size the server reported.
  Mail.Length = static_cast<int64_t>(text.size());
  if (OnMailReceived) OnMailReceived(*this);
}

void TnPOP3::GetMail(int index) {
  Status(1, [] { return "nfo>" + J("メールを取得します"); });
  try {
    Fetch("RETR " + std::to_string(index), index, true);
    Status(1, [] { return "nfo>" + J("メール取得終了"); });
    // A failing Delete is caught by the handler below as well, so it also reports the
    // fetch-failure status.
    if (DeleteOnRead) Delete(index);
  } catch (...) {
    Status(2, [] { return "err>" + J("メール取得に失敗しました"); });
    throw;
  }
}

void TnPOP3::GetSummary(int index) {
  Status(1, [] { return "nfo>" + J("ヘッダを取得します"); });
  try {
    // "TOP n 1" asks for the headers and one body line, which are parsed without writing
    // attachment files.
    Fetch("TOP " + std::to_string(index) + " 1", index, false);
    Status(1, [] { return "nfo>" + J("ヘッダを取得終了"); });
  } catch (...) {
    Status(2, [] { return "err>" + J("ヘッダ取得に失敗しました"); });
    throw;
  }
}

void TnPOP3::Delete(int index) {
  Status(1, [] { return "nfo>" + J("メールを削除します"); });
  try {
    SendProtocolLine(*this, "DELE " + std::to_string(index));
    CheckReply();
    if (OnSuccess) OnSuccess(*this);
    Status(1, [] { return "nfo>" + J("メール削除終了"); });
  } catch (...) {
    // OnFailure runs for a failed DELE before the status line, while OnSuccess runs only after the
    // server accepts it.
    if (OnFailure) OnFailure(*this);
    Status(2, [] { return "err>" + J("メール削除に失敗しました"); });
    throw;
  }
}

}  // namespace kestrin::script
