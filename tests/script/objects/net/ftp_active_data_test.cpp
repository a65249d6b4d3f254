// TnFTP in active mode (PORT) against a server written here that lets a stranger on
// 127.0.0.2 reach the client's data listener before the server itself connects from
// 127.0.0.1: the stranger neither feeds a download nor receives an upload.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "base/text_file.h"
#include "script/objects/net/ftp_client.h"
#include "script/objects/net/socket_errors.h"
#include "support/scripted_peer.h"
#include "support/temp_dir.h"

namespace kestrin::script {
namespace {

using Clock = std::chrono::steady_clock;

// A TCP connection from `from` (a loopback address) to 127.0.0.1:`port`; -1 on failure.
int connect_from(const char* from, uint16_t port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in local{};
  local.sin_family = AF_INET;
  ::inet_pton(AF_INET, from, &local.sin_addr);
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(port);
  ::inet_pton(AF_INET, "127.0.0.1", &to.sin_addr);
  if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0 ||
      ::connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) {
    if (fd >= 0) ::close(fd);
    return -1;
  }
  return fd;
}

void send_text(int fd, const std::string& text) {
  if (fd < 0) return;
  [[maybe_unused]] const ssize_t n = ::send(fd, text.data(), text.size(), MSG_NOSIGNAL);
}

// Everything `fd` receives until the other end closes (or 5 s pass without a byte).
std::string read_to_close(int fd) {
  std::string out;
  char buf[4096];
  pollfd p{fd, POLLIN, 0};
  while (::poll(&p, 1, 5000) > 0) {
    const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
    if (n <= 0) break;
    out.append(buf, static_cast<size_t>(n));
  }
  return out;
}

// An FTP server on 127.0.0.1 that answers one client's login, TYPE, PORT, REST and one
// RETR or STOR. Before it answers the transfer command, the thief connects from 127.0.0.2
// to the PORT address and offers "THIEF-DATA"; then, unless `serve` is false, the server
// connects from 127.0.0.1 and sends `download`, or reads the upload.
class ActiveModeServer {
public:
  ActiveModeServer(std::string download, bool serve) : download_(std::move(download)), serve_(serve) {
    listen_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    ::inet_pton(AF_INET, "127.0.0.1", &a.sin_addr);
    socklen_t len = sizeof a;
    if (::bind(listen_, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 && ::listen(listen_, 1) == 0 &&
        ::getsockname(listen_, reinterpret_cast<sockaddr*>(&a), &len) == 0)
      port_ = ntohs(a.sin_port);
    thread_ = std::thread([this] { Serve(); });
  }
  ~ActiveModeServer() {
    if (thread_.joinable()) thread_.join();
    ::close(listen_);
  }
  uint16_t port() const { return port_; }
  // After the client is gone: what the thief and the server read on their data connections.
  std::string thief_got() {
    Finish();
    return thief_got_;
  }
  std::string upload() {
    Finish();
    return upload_;
  }

private:
  void Finish() {
    if (thread_.joinable()) thread_.join();
  }
  bool ReadLine(int fd, std::string& line) {
    for (;;) {
      const size_t end = pending_.find("\r\n");
      if (end != std::string::npos) {
        line = pending_.substr(0, end);
        pending_.erase(0, end + 2);
        return true;
      }
      pollfd p{fd, POLLIN, 0};
      char buf[1024];
      if (::poll(&p, 1, 10000) <= 0) return false;
      const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
      if (n <= 0) return false;
      pending_.append(buf, static_cast<size_t>(n));
    }
  }
  void Serve() {
    pollfd p{listen_, POLLIN, 0};
    if (::poll(&p, 1, 10000) <= 0) return;
    const int control = ::accept(listen_, nullptr, nullptr);
    send_text(control, "220 ready\r\n");
    std::string line;
    uint16_t data_port = 0;
    while (ReadLine(control, line)) {
      const std::string verb = line.substr(0, 4);
      if (verb == "USER") send_text(control, "331 password\r\n");
      else if (verb == "PASS") send_text(control, "230 in\r\n");
      else if (verb == "TYPE") send_text(control, "200 ok\r\n");
      else if (verb == "REST") send_text(control, "350 ok\r\n");
      else if (verb == "QUIT") {
        send_text(control, "221 bye\r\n");
        break;
      } else if (verb == "PORT") {
        unsigned h[4], p1 = 0, p2 = 0;
        std::sscanf(line.c_str() + 5, "%u,%u,%u,%u,%u,%u", &h[0], &h[1], &h[2], &h[3], &p1, &p2);
        data_port = static_cast<uint16_t>(p1 * 256 + p2);
        send_text(control, "200 PORT ok\r\n");
      } else if (verb == "RETR" || verb == "STOR") {
        Transfer(control, data_port, verb == "STOR");
      } else {
        send_text(control, "502 no\r\n");
      }
    }
    ::close(control);
  }
  void Transfer(int control, uint16_t data_port, bool store) {
    // The thief's connection is queued at the listener before the client even waits on it.
    const int thief = connect_from("127.0.0.2", data_port);
    send_text(thief, "THIEF-DATA");
    if (thief >= 0) ::shutdown(thief, SHUT_WR);  // a whole download, should the client take it
    send_text(control, "150 opening\r\n");
    if (serve_) {
      const int data = connect_from("127.0.0.1", data_port);
      if (store) {
        upload_ = read_to_close(data);
      } else {
        send_text(data, download_);
      }
      if (data >= 0) ::close(data);
      send_text(control, "226 done\r\n");
    }
    if (thief >= 0) {
      thief_got_ = read_to_close(thief);
      ::close(thief);
    }
  }

  std::string download_;
  bool serve_;
  int listen_ = -1;
  uint16_t port_ = 0;
  std::thread thread_;
  std::string pending_, thief_got_, upload_;
};

struct ActiveClient {
  explicit ActiveClient(uint16_t port) : ftp(65536) {
    ftp.Host = "127.0.0.1";
    ftp.Port = port;
    ftp.Timeout = 2;
    ftp.Passive = false;
  }
  TnFTP ftp;
};

TEST(FtpActiveData, TheDataConnectionComesOnlyFromTheControlPeer) {
  test::TempDir dir;
  ASSERT_TRUE(write_file_bytes(dir.file("up.txt"), "upload me"));
  ASSERT_TRUE(write_file_bytes(dir.file("kept.bin"), "precious"));
  const struct {
    const char* name;
    bool upload;
    bool server_connects;
    const char* local_after;  // the local file after the download
  } cases[] = {
      {"download", false, true, "the real data"},
      {"upload", true, true, nullptr},
      {"download, only the thief connects", false, false, "precious"},
  };
  for (const auto& k : cases) {
    ActiveModeServer server("the real data", k.server_connects);
    ASSERT_NE(server.port(), 0);
    const auto start = Clock::now();
    {
      ActiveClient c(server.port());
      c.ftp.Connect();
      const std::string local = k.upload ? dir.file("up.txt") : dir.file(k.server_connects ? "got.bin" : "kept.bin");
      if (!k.server_connects) {
        EXPECT_THROW(c.ftp.Download("remote.bin", local), ESocketError) << k.name;
        EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(1900)) << k.name << ": waited for the time-out";
        EXPECT_LT(Clock::now() - start, std::chrono::seconds(2) + test::kLoadSlack) << k.name;
      } else if (k.upload) {
        EXPECT_TRUE(c.ftp.Upload(local, "remote.txt")) << k.name;
      } else {
        EXPECT_TRUE(c.ftp.Download("remote.bin", local)) << k.name;
      }
      EXPECT_FALSE(c.ftp.Busy);
      EXPECT_EQ(c.ftp.DataSocket, -1);
    }
    EXPECT_EQ(server.thief_got(), "") << k.name << ": the thief was closed unheard";
    if (k.upload) {
      EXPECT_EQ(server.upload(), "upload me") << k.name;
    }
    if (k.local_after) {
      std::string got;
      ASSERT_TRUE(read_file_bytes(dir.file(k.server_connects ? "got.bin" : "kept.bin"), got));
      EXPECT_EQ(got, k.local_after) << k.name;
    }
  }
}

}  // namespace
}  // namespace kestrin::script
