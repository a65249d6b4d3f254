// POP3 and SMTP clients against scripted servers: status replies, byte-stuffed messages,
// deletions, multi-line greetings, one RCPT per address, and what is logged.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/cp932.h"
#include "base/text_file.h"
#include "script/objects/net/ftp_client.h"
#include "script/objects/net/pop3_client.h"
#include "script/objects/net/smtp_client.h"
#include "script/objects/net/socket_errors.h"
#include "support/scripted_peer.h"

namespace kestrin::script {
namespace {

using test::ScriptedPeer;

template <class C>
struct MailClient {
  explicit MailClient(uint16_t port) : c(65536) {
    c.Host = "127.0.0.1";
    c.Port = port;
    c.Timeout = 2;
    // Status text comes in CP932 and is converted so that the Japanese expectations, written in
    // this UTF-8 source, compare byte for byte.
    c.OnStatus = [this](TnSocket&, const std::string& msg) { status.push_back(cp932_to_utf8(msg)); };
  }
  // Matches a whole status entry, not a part of one, so an expectation such as "err>メール削除に失敗しました"
  // must equal one logged line exactly.
  bool has_status(const std::string& line) const { return std::find(status.begin(), status.end(), line) != status.end(); }
  // Declared before c, so it is built before c and destroyed after it, and the OnStatus callback
  // that c holds never writes into a destroyed vector.
  std::vector<std::string> status;
  C c;
};

// Scripts the greeting and the USER/PASS exchange, then answers the STAT that Connect sends with
// `stat`; it returns the peer so later steps chain on after STAT.
ScriptedPeer& pop3_login(ScriptedPeer& peer, const char* stat) {
  return peer.Send("+OK ready\r\n").ReadUntil("USER u\r\n").Send("+OK\r\n").ReadUntil("PASS p\r\n").Send("+OK in\r\n")
      .ReadUntil("STAT\r\n").Send(stat);
}

// These must match the "USER u" and "PASS p" lines that pop3_login waits for, or the peer's
// ReadUntil never completes and the client times out.
void credentials(TnPOP3& pop) {
  pop.UserName = "u";
  pop.Password = "p";
}

TEST(Pop3Transcript, StatusRepliesAndTheMailCount) {
  ScriptedPeer peer;
  // DELE 7 gets a proper -ERR, while DELE 8 gets a line that starts with neither +OK nor -ERR, so
  // both failure paths are covered.
  pop3_login(peer, "+OK 3 1200\r\n").ReadUntil("DELE 7\r\n").Send("-ERR no such message\r\n")
      .ReadUntil("DELE 8\r\n").Send("what?\r\n").ReadUntil("QUIT\r\n").Send("+OK\r\n");
  peer.Start();
  {
    MailClient<TnPOP3> k(peer.port());
    credentials(k.c);
    k.c.Connect();
    // "+OK 3 1200" gives MailCount 3 from the first number, and ReplyText keeps everything after
    // "+OK ".
    EXPECT_EQ(k.c.MailCount, 3);
    EXPECT_EQ(k.c.ReplyText, "3 1200");
    int failures = 0;
    // Set after Connect, so only the two failed deletes below are counted.
    k.c.OnFailure = [&](TnPOP3&) { ++failures; };
    try {
      k.c.Delete(7);
      ADD_FAILURE();
    } catch (const EProtocolError& e) {
      // A -ERR reply maps to code 500. Text keeps the whole line, while ReplyText drops the "-ERR
      // " prefix.
      EXPECT_EQ(e.Code, 500);
      EXPECT_EQ(e.Protocol, "pop3");
      EXPECT_EQ(e.Text, "-ERR no such message");
      EXPECT_EQ(k.c.ReplyText, "no such message");
    }
    try {
      k.c.Delete(8);
      ADD_FAILURE();
    } catch (const EProtocolError& e) {
      // A reply that is neither +OK nor -ERR maps to code 999 and leaves ReplyText empty.
      EXPECT_EQ(e.Code, 999);
      EXPECT_EQ(k.c.ReplyText, "");
    }
    EXPECT_EQ(failures, 2);
    EXPECT_TRUE(k.has_status("err>メール削除に失敗しました"));
    k.c.Disconnect();
    EXPECT_EQ(k.c.ReplyText, "");  // "+OK" alone
    EXPECT_TRUE(k.has_status("nfo>logoutします"));
  }
  // Received()[0] holds the bytes of the first connection; the exact list shows the commands went
  // out in this order and nothing else was sent.
  EXPECT_EQ(split_lines(peer.Received()[0]),
            (std::vector<std::string>{"USER u", "PASS p", "STAT", "DELE 7", "DELE 8", "QUIT"}));
}

TEST(Pop3Transcript, FetchUndoesByteStuffing) {
  ScriptedPeer peer;
  // In the RETR reply, "..", "...two" and ".x" each lose one leading dot and become ".", "..two"
  // and "x". The lone "." ends the message.
  pop3_login(peer, "+OK 1 100\r\n")
      .ReadUntil("RETR 1\r\n")
      .Send("+OK 100 octets\r\nSubject: dots\r\n\r\n..\r\n...two\r\n.x\r\nplain\r\n.\r\n")
      .ReadUntil("DELE 1\r\n")
      .Send("+OK deleted\r\n")
      .ReadUntil("TOP 1 1\r\n")
      .Send("+OK\r\nSubject: top\r\n\r\nfirst line\r\n.\r\n")
      .ReadUntil("QUIT\r\n")
      .Send("+OK bye\r\n");
  peer.Start();
  MailClient<TnPOP3> k(peer.port());
  credentials(k.c);
  // Makes GetMail send "DELE 1" right after the fetch, which the script waits for.
  k.c.DeleteOnRead = true;
  std::vector<std::string> events;
  k.c.OnMailStart = [&](TnPOP3&) { events.push_back("start"); };
  k.c.OnMailReceived = [&](TnPOP3&) { events.push_back("received"); };
  // Fires for the delete, so the expected order is start, received, then deleted.
  k.c.OnSuccess = [&](TnPOP3&) { events.push_back("deleted"); };
  k.c.Connect();
  k.c.GetMail(1);
  EXPECT_EQ(k.c.Mail.GetHeader("Subject"), "dots");
  EXPECT_EQ(k.c.Mail.Body, ".\r\n..two\r\nx\r\nplain");
  EXPECT_EQ(k.c.Mail.Number, 1);
  // 13+2 for "Subject: dots\r\n", 2 for the blank line, 3, 7, 3 and 7 for the four body lines with
  // their CRLFs: 15+2+3+7+3+7 = 37.
  EXPECT_EQ(k.c.Mail.Length, 37);  // the text after un-stuffing
  EXPECT_EQ(events, (std::vector<std::string>{"start", "received", "deleted"}));
  // Sends "TOP 1 1" and replaces Mail with the headers and the one body line.
  k.c.GetSummary(1);
  EXPECT_EQ(k.c.Mail.GetHeader("Subject"), "top");
  EXPECT_EQ(k.c.Mail.Body, "first line");
  for (const char* line : {"nfo>メールを取得します", "nfo>メール取得終了", "nfo>メールを削除します", "nfo>メール削除終了",
                           "nfo>ヘッダを取得します", "nfo>ヘッダを取得終了"})
    EXPECT_TRUE(k.has_status(line)) << line;
}

TEST(Pop3Transcript, FailingDeleteFailsTheFetch) {
  ScriptedPeer peer;
  pop3_login(peer, "+OK 1 10\r\n")
      .ReadUntil("RETR 1\r\n")
      .Send("+OK\r\nSubject: x\r\n\r\nbody\r\n.\r\n")
      .ReadUntil("DELE 1\r\n")
      .Send("-ERR locked\r\n")
      .ReadUntil("QUIT\r\n")
      .Send("+OK\r\n");
  peer.Start();
  MailClient<TnPOP3> k(peer.port());
  credentials(k.c);
  k.c.DeleteOnRead = true;
  k.c.Connect();
  // The message itself arrived, but the refused DELE makes GetMail throw, and both the delete
  // failure and the fetch failure are logged.
  EXPECT_THROW(k.c.GetMail(1), EProtocolError);
  EXPECT_TRUE(k.has_status("err>メール削除に失敗しました"));
  EXPECT_TRUE(k.has_status("err>メール取得に失敗しました"));
}

TEST(Pop3Transcript, ARefusedLoginCanBeRetried) {
  ScriptedPeer server;
  server.Send("+OK ready\r\n").ReadUntil("USER u\r\n").Send("+OK\r\n").ReadUntil("PASS p\r\n")
      .Send("-ERR Authentication failed.\r\n").ReadUntil("PASS p\r\nUSER u\r\n").Send("+OK\r\n")
      .ReadUntil("PASS good\r\n").Send("+OK in\r\n").ReadUntil("STAT\r\n").Send("+OK 0 0\r\n");
  server.Start();
  MailClient<TnPOP3> k(server.port());
  credentials(k.c);
  // Called when PASS is refused; setting a new password and retry = true makes Connect log in
  // again with "PASS good" instead of throwing.
  k.c.OnLoginError = [](TnPOP3& pop, bool& retry) {
    pop.Password = "good";
    retry = true;
  };
  k.c.Connect();
  // "+OK 0 0" from STAT gives a count of zero once the second login succeeds.
  EXPECT_EQ(k.c.MailCount, 0);
}

TEST(SmtpTranscript, MultiLineGreetingAndOneRcptPerAddress) {
  ScriptedPeer peer;
  peer.Send("220-mail.example ESMTP\r\n220-second line\r\n220 ready\r\n")
      .ReadUntil("HELO 127.0.0.1\r\n")
      .Send("250 hello\r\n")
      .ReadUntil("MAIL FROM:<a@example.com>\r\n")
      .Send("250 ok\r\n")
      .ReadUntil("RCPT TO:<b@example.com>\r\n")
      .Send("250 ok\r\n")
      .ReadUntil("RCPT TO:<c@example.com>\r\n")
      .Send("250-ok\r\n250 really\r\n")
      .ReadUntil("DATA\r\n")
      .Send("354 go\r\n")
      .ReadUntil("\r\n.\r\n")
      .Send("250 queued\r\n")
      .ReadUntil("QUIT\r\n");
  peer.Start();
  {
    MailClient<TnSMTP> k(peer.port());
    k.c.Mail.Headers.SetValue("From", "Sender <a@example.com>");
    // The comma inside the quoted display name must not split the address, so exactly two RCPT TO
    // lines go out: one for b, one for c.
    k.c.Mail.Headers.SetValue("To", "b@example.com, \"Doe, C\" <c@example.com>");
    k.c.Mail.Body = "first\r\n.\r\n..double\r\n.single";
    k.c.Connect();
    k.c.SendMail();
    EXPECT_EQ(k.c.ReplyCode, 250);
    EXPECT_TRUE(k.has_status("cmd>To: b@example.com, \"Doe, C\" <c@example.com>"));
    EXPECT_TRUE(k.has_status("cmd>MIME-Version: 1.0"));
    EXPECT_FALSE(k.has_status("cmd>first"));  // body lines are not logged
    EXPECT_TRUE(k.has_status("nfo>メールを送信します"));
    EXPECT_TRUE(k.has_status("nfo>メールの送信を終了しました"));
  }
  const std::string sent = peer.Received()[0];
  // 6 is the length of "DATA\r\n", so `message` starts at the first header line.
  const size_t data = sent.find("DATA\r\n") + 6;
  const std::string message = sent.substr(data, sent.find("QUIT\r\n") - data);
  // The blank line before the headers' end, the stuffed body, then an empty line between
  // "..single" and the terminating dot.
  EXPECT_NE(message.find("\r\n\r\nfirst\r\n..\r\n...double\r\n..single\r\n\r\n.\r\n"), std::string::npos) << message;
}

TEST(SmtpTranscript, GreetingOtherThan220FailsTheLogin) {
  // Both a permanent (554) and a preliminary (120) code must fail Connect; std::stoi reads the
  // leading digits, 554 and 120, which the error code must equal.
  for (const char* greeting : {"554 no service\r\n", "120 try later\r\n"}) {
    ScriptedPeer peer;
    peer.Send(greeting);
    peer.Start();
    MailClient<TnSMTP> k(peer.port());
    try {
      k.c.Connect();
      ADD_FAILURE() << greeting;
    } catch (const EProtocolError& e) {
      EXPECT_EQ(e.Protocol, "SMTP");
      EXPECT_EQ(e.Code, std::stoi(greeting));
    }
  }
}

TEST(SmtpTranscript, EnvelopeAddressesAndDotStuffing) {
  // Each case is a To or From value and the addresses EnvelopeAddresses must return. Blank entries
  // such as ",," are dropped, quoted text is skipped, and only the address in or before the angle
  // brackets is kept.
  const struct {
    const char* header;
    std::vector<std::string> addresses;
  } cases[] = {
      {"a@x", {"a@x"}},
      {" A <a@x> , b@y ,, ", {"a@x", "b@y"}},
      {"\"Doe, John\" <j@x>, <k@y>", {"j@x", "k@y"}},
      {"", {}},
      // Whatever follows the address never reaches the envelope as parameters.
      {"a@b> SIZE=1", {"a@b"}},
      {"<a@b> SIZE=1", {"a@b"}},
      {"X <a@b> NOTIFY=NEVER>", {"a@b"}},
      {"a@b SIZE=1, c@d", {"a@b", "c@d"}},
      {"\"<not@this>\" <a@b>", {"a@b"}},
  };
  for (const auto& k : cases) EXPECT_EQ(EnvelopeAddresses(k.header), k.addresses) << k.header;
  // The lone LF becomes CRLF, each line starting with a dot gains one, and the unterminated last
  // line "c" is closed with CRLF.
  EXPECT_EQ(DotStuffed("a\r\n.\r\n..b\nc"), "a\r\n..\r\n...b\r\nc\r\n");
}

TEST(ProtocolCommands, LineBreaksInArgumentsAreRefused) {
  ScriptedPeer peer;
  // The peer answers HELO and then holds the connection open, so a refused SendMail cannot be
  // mistaken for a closed connection.
  peer.Send("220 ready\r\n").ReadUntil("HELO").Send("250 hi\r\n").Hold(300);
  peer.Start();
  {
    MailClient<TnSMTP> k(peer.port());
    // The CRLF in From would, if sent, start a RCPT TO line of the value's own; SendMail must
    // throw locally instead.
    k.c.Mail.Headers.SetValue("From", "a@x>\r\nRCPT TO:<evil@x");
    k.c.Connect();
    EXPECT_THROW(k.c.SendMail(), ELocalError);
  }
  EXPECT_EQ(peer.Received()[0].find("evil"), std::string::npos);
}

// A line break in any header name or value would write header lines (or, through To, an
// envelope address) of the script's own: the mail is refused before MAIL FROM goes out.
TEST(SmtpTranscript, HeaderLineBreaksRefuseTheMail) {
  using namespace std::string_literals;
  const struct {
    std::string name, value;
  } cases[] = {
      {"To", "a@x\nRCPT TO:<evil@y>"},
      {"To", "a@x\r\nBcc: evil@y"},
      {"Subject", "hi\r\nBcc: evil@y"},
      {"Subject", "hi\rBcc: evil@y"},
      {"X-Note\r\nBcc", "evil@y"},
      // A NUL ends the line for a server that reads C strings.
      {"Subject", "hi\0Bcc: evil@y"s},
      {"To", "a@x\0RCPT TO:<evil@y>"s},
      {"X-Note\0Bcc"s, "evil@y"},
  };
  for (const auto& k : cases) {
    ScriptedPeer peer;
    peer.Send("220 ready\r\n").ReadUntil("HELO").Send("250 hi\r\n").ReadUntil("QUIT\r\n");
    peer.Start();
    {
      MailClient<TnSMTP> m(peer.port());
      m.c.Mail.Headers.SetValue("From", "a@x");
      m.c.Mail.Headers.SetValue("To", "a@x");
      // Set after From and To, so the To cases replace the plain To value with the bad one.
      m.c.Mail.Headers.SetValue(k.name, k.value);
      m.c.Connect();
      EXPECT_THROW(m.c.SendMail(), ELocalError) << k.name << " " << k.value;
      // Compose alone refuses too, so the check sits in building the message and does not depend
      // on a connection.
      EXPECT_THROW(m.c.Mail.Compose(), ELocalError);
    }
    const std::string sent = peer.Received()[0];
    // Only HELO and QUIT reached the server, so the refusal came before MAIL FROM.
    EXPECT_EQ(split_lines(sent), (std::vector<std::string>{"HELO 127.0.0.1", "QUIT"})) << sent;
  }
}

// A From or To value that carries text after its address ("a@b> SIZE=1") gives only the
// address to MAIL FROM and RCPT TO: no ESMTP parameter of the script's own goes out.
TEST(SmtpTranscript, TextAfterAnAddressAddsNoParameters) {
  ScriptedPeer peer;
  // The pauses after "MAIL FROM:" and "RCPT TO:" let the rest of each command line arrive before
  // the reply, so the whole line is captured in Received.
  peer.Send("220 ready\r\n").ReadUntil("HELO").Send("250 hi\r\n")
      .ReadUntil("MAIL FROM:").Pause(100).Send("250 ok\r\n")
      .ReadUntil("RCPT TO:").Pause(100).Send("250 ok\r\n")
      .ReadUntil("DATA\r\n").Send("354 go\r\n")
      .ReadUntil("\r\n.\r\n").Send("250 queued\r\n")
      .ReadUntil("QUIT\r\n");
  peer.Start();
  {
    MailClient<TnSMTP> k(peer.port());
    k.c.Mail.Headers.SetValue("From", "a@b> SIZE=1");
    k.c.Mail.Headers.SetValue("To", "Someone <c@d> NOTIFY=SUCCESS ORCPT=rfc822;x@y>");
    k.c.Connect();
    k.c.SendMail();
  }
  const std::vector<std::string> lines = split_lines(peer.Received()[0]);
  ASSERT_GE(lines.size(), 3u);
  // lines[0] is HELO; MAIL FROM and RCPT TO must hold only the bracketed address.
  EXPECT_EQ(lines[1], "MAIL FROM:<a@b>");
  EXPECT_EQ(lines[2], "RCPT TO:<c@d>");
}

// A NUL, CR or LF in an FTP command's argument is refused before anything goes out: a
// server reading C strings or lines would take the rest for a command of its own.
TEST(ProtocolCommands, NulAndLineBreaksInFtpCommandsAreRefused) {
  using namespace std::string_literals;
  // NUL, CRLF, LF and CR each in turn. The std::string literals keep the NUL, which a const char*
  // would end at.
  for (const std::string& dir : {"a\0DELE evil"s, "a\r\nDELE evil"s, "a\nDELE evil"s, "a\rDELE evil"s}) {
    ScriptedPeer peer;
    // With no user set, the client logs in as anonymous with an empty password.
    peer.Send("220 ready\r\n").ReadUntil("USER anonymous\r\n").Send("331 pw\r\n").ReadUntil("PASS \r\n")
        .Send("230 in\r\n").ReadUntil("QUIT\r\n").Send("221 bye\r\n");
    peer.Start();
    {
      TnFTP ftp(65536);
      ftp.Host = "127.0.0.1";
      ftp.Port = peer.port();
      ftp.Timeout = 2;
      ftp.Connect();
      EXPECT_THROW(ftp.ChangeDir(dir), ELocalError);
      EXPECT_THROW(ftp.Delete(dir), ELocalError);
      EXPECT_THROW(ftp.DoCommand("NOOP " + dir), ELocalError);
    }
    // Login and QUIT are all that went out: every refused call sent nothing.
    EXPECT_EQ(split_lines(peer.Received()[0]), (std::vector<std::string>{"USER anonymous", "PASS ", "QUIT"}));
  }
}

}  // namespace
}  // namespace kestrin::script
