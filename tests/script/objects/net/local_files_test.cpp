// The script objects and the local files they read and write, run as a user whom mode bits
// bind: every writer of a whole file (Strings, Ini, File.copyTo, HTTP.getFile, a TCPSocket
// capture, an FTP download) refuses to replace a file the user may not write and saves one
// it may write where its folder is read-only; every reader (File, Strings, Ini, HtmlParser,
// CRC, TCPSocket.sendFile, FTP upload) refuses a pipe with no writer at once.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "base/text_file.h"
#include "protocol_peers.h"
#include "script/objects/object_script.h"
#include "support/scripted_peer.h"
#include "support/temp_dir.h"
#include "support/unprivileged.h"

namespace kestrin::script {
namespace {

using Clock = std::chrono::steady_clock;

// The script's error when there is one, else what it printed.
std::string Outcome(const std::string& source) {
  const testing::ScriptRun run = testing::RunScript(source);
  return run.error.empty() ? run.out : run.error;
}

struct Writer {
  const char* name;
  std::string script;  // writes to FILE; PORT is the peer's port, SOURCE a file holding "new"
  std::string reply;   // what the scripted peer sends ("" when the writer needs none)
  bool http;           // the peer reads a request head first
  std::string error;   // the method's error
  std::string saved;   // the file after a save over "old"
};

struct Target {
  const char* name;
  mode_t folder_mode;
  mode_t file_mode;
  bool saved;
};

TEST(LocalFiles, WritersHonourTheTargetsPermissions) {
  test::FtpPeer ftp;
  KESTRIN_START_PROTOCOL_PEER(ftp);
  ASSERT_TRUE(write_file_bytes(ftp.root() + "new.txt", "new"));
  const std::string login = "var f = new FTP(\"127.0.0.1\", " + std::to_string(ftp.port()) +
                            "); f.timeout = 10; f.passiveMode = true; f.login(\"test\", \"secret\");";
  const std::string connect = "var t = new TCPSocket(); t.host = \"127.0.0.1\"; t.port = PORT; t.timeout = 5; t.connect();";
  const Writer writers[] = {
      {"Strings.saveToFile", "new Strings(\"new\").saveToFile(FILE);", "", false, "saveToFile error", "new\r\n"},
      {"Ini.update", "var i = new Ini(FILE); i.write(\"s\", \"k\", \"new\"); i.update();", "", false, "update error: ",
       "old\r\n[s]\r\nk=new\r\n"},
      {"File.copyTo", "new File(SOURCE).copyTo(FILE);", "", false, "copy error: ", "new"},
      {"HTTP.getFile", "new HTTP().getFile(\"http://127.0.0.1:\" + PORT + \"/\", FILE);",
       "HTTP/1.0 200 OK\r\nContent-Length: 3\r\n\r\nnew", true, "HTTP.getFile error", "new"},
      {"TCPSocket.capture", connect + " t.capture(FILE);", "new", false, "TCPSocket.capture error", "new"},
      {"FTP.download", login + " f.download(\"new.txt\", FILE);", "", false, "FTP.download error", "new"},
  };
  const Target targets[] = {
      {"read-only file", 0755, 0444, false},
      {"writable file in a read-only folder", 0555, 0644, true},
      {"writable file in a folder the user may write", 0755, 0644, true},
  };
  for (const Writer& w : writers) {
    for (const Target& t : targets) {
      const std::string what = std::string(w.name) + ", " + t.name;
      test::TempDir dir;
      const std::string folder = dir.file("folder/"), file = folder + "saved.txt", source = dir.file("source.txt");
      ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
      std::filesystem::create_directory(folder);
      ASSERT_TRUE(write_file_bytes(source, "new"));
      ASSERT_TRUE(write_file_bytes(file, "old"));
      ASSERT_TRUE(test::give_to_unprivileged(folder) && test::give_to_unprivileged(file));
      ASSERT_EQ(::chmod(file.c_str(), t.file_mode), 0);
      ASSERT_EQ(::chmod(folder.c_str(), t.folder_mode), 0);
      test::ScriptedPeer peer;
      if (w.http) peer.ReadUntil("\r\n\r\n");
      peer.Send(w.reply);
      if (!w.reply.empty()) peer.Start();
      const std::string source_text = "var FILE = \"" + file + "\", SOURCE = \"" + source + "\", PORT = " +
                                      std::to_string(peer.port()) + ";\n" + w.script + "\nprint(\"saved\");";
      const std::string outcome = test::run_unprivileged([&] { return Outcome(source_text); });
      ASSERT_EQ(::chmod(folder.c_str(), 0755), 0);
      if (t.saved) {
        EXPECT_EQ(outcome, "saved") << what;
      } else {
        const std::string named = w.error.ends_with(": ") ? w.error + (w.error == "copy error: " ? source : file) : w.error;
        EXPECT_TRUE(outcome.starts_with("Exception: E")) << what << ": " << outcome;
        EXPECT_TRUE(outcome.ends_with(" => " + named)) << what << ": " << outcome;
      }
      std::string bytes;
      EXPECT_TRUE(read_file_bytes(file, bytes)) << what;
      EXPECT_EQ(bytes, t.saved ? w.saved : "old") << what;
      struct stat st {};
      ASSERT_EQ(::stat(file.c_str(), &st), 0);
      EXPECT_EQ(st.st_mode & 07777, t.file_mode) << what;
      int entries = 0;
      for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(folder)) ++entries;
      EXPECT_EQ(entries, 1) << what << ": no temporary left";
    }
  }
}

struct Reader {
  const char* name;
  std::string script;     // reads PATH and prints what it found
  std::string pipe_error;  // its error on a pipe with no writer ("" when it prints pipe_out)
  std::string pipe_out;
  std::string file_out;   // what it prints for a file of "[s]\nk=v\n"
};

TEST(LocalFiles, ReadersRefuseAPipeWithNoWriterAtOnce) {
  test::FtpPeer ftp;
  KESTRIN_START_PROTOCOL_PEER(ftp);
  const std::string login = "var f = new FTP(\"127.0.0.1\", " + std::to_string(ftp.port()) +
                            "); f.timeout = 10; f.passiveMode = true; f.login(\"test\", \"secret\");";
  const Reader readers[] = {
      {"File.open(\"r\")", "var f = new File(PATH); f.open(\"r\"); print(f.read().length);", "can not open: ", "", "8"},
      {"File.open()", "var f = new File(PATH); f.open(); print(f.readln());", "can not open: ", "", "[s]"},
      {"Strings.loadFromFile", "var s = new Strings(); s.loadFromFile(PATH); print(s.count);", "loadFromFile error", "",
       "2"},
      {"new Ini", "print(new Ini(PATH).read(\"s\", \"k\", \"none\"));", "ini create error", "", "v"},
      {"HtmlParser.parseFile", "var p = new HtmlParser(); p.parseFile(PATH); print(p.html.length);", "", "0", "8"},
      {"CRC.calcFile", "var c = new CRC(); c.calcFile(PATH); print(c.CRC32 != -1);", "calcFile error", "", "true"},
      {"TCPSocket.sendFile",
       "var s = new TCPSocket(); s.bind(); var t = new TCPSocket(); t.host = \"127.0.0.1\"; t.port = s.port; "
       "t.timeout = 5; t.connect(); var p = s.accept(); t.sendFile(PATH); t.disconnect(); print(p.read().length);",
       "TCPSocket.sendFile error", "", "8"},
      {"FTP.upload", login + " f.upload(PATH, \"up.txt\"); print(f.list().length);", "FTP.upload error", "", "1"},
  };
  test::TempDir dir;
  const std::string file = dir.file("plain.ini");
  ASSERT_TRUE(write_file_bytes(file, "[s]\nk=v\n"));
  for (const Reader& r : readers) {
    const test::IdlePipe pipe(dir.file("pipe"));
    for (const std::string& path : {pipe.path(), file}) {
      const bool piped = path == pipe.path();
      const auto start = Clock::now();
      const std::string outcome = Outcome("var PATH = \"" + path + "\";\n" + r.script);
      EXPECT_LT(Clock::now() - start, test::kLoadSlack) << r.name << " on " << path;
      if (piped && !r.pipe_error.empty()) {
        const std::string named = r.pipe_error.ends_with(": ") ? r.pipe_error + path : r.pipe_error;
        EXPECT_TRUE(outcome.ends_with(" => " + named)) << r.name << ": " << outcome;
      } else {
        EXPECT_EQ(outcome, piped ? r.pipe_out : r.file_out) << r.name << " on " << path;
      }
    }
    EXPECT_FALSE(pipe.waited()) << r.name << " waited on the pipe";
  }
}

}  // namespace
}  // namespace kestrin::script
