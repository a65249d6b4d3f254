// A temporary folder for one test, removed with everything in it at the end.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

namespace kestrin::test {

class TempDir {
public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  // The folder with its trailing '/'.
  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const { return path_ + name; }

private:
  std::string path_;
};

// A pipe (made at `path`, removed with the object) that nobody writes. A reader still waiting on it after `seconds`
// is let go by a writer that opens and closes it, so a reader that would wait for ever
// fails its test on time instead of hanging it; waited() tells that it came to that.
class IdlePipe {
public:
  explicit IdlePipe(std::string path, int seconds = 15);
  ~IdlePipe();
  IdlePipe(const IdlePipe&) = delete;
  IdlePipe& operator=(const IdlePipe&) = delete;
  const std::string& path() const { return path_; }
  bool waited() const { return waited_.load(); }

private:
  std::string path_;
  std::atomic<bool> waited_{false};
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stop_ = false;
  std::thread watch_;
};

// The Python interpreter that sees Debian's packages (fabio, pyFAI, PIL).
constexpr const char* kPeerPython = "/usr/bin/python3";
// True when `module` imports under the peer Python. When it does not, the test is
// skipped, or fails when the CI variable is "true".
bool peer_module_available(const std::string& module);
// Runs a command; returns its exit status and fills `output` with its standard output.
int run_command(const std::string& command, std::string* output = nullptr);
// Runs a peer Python script (written to a file in `dir`); returns its exit status and output.
int run_peer_script(const TempDir& dir, const std::string& script, std::string* output = nullptr);

}  // namespace kestrin::test

// Skips the current test unless the peer module imports (fails under CI=true).
#define KESTRIN_REQUIRE_PEER(module)                                                   \
  do {                                                                                \
    if (!::kestrin::test::peer_module_available(module)) {                            \
      const char* ci = std::getenv("CI");                                             \
      if (ci && std::string(ci) == "true") FAIL() << "peer " << module << " missing"; \
      GTEST_SKIP() << "peer " << module << " not installed";                          \
    }                                                                                 \
  } while (0)
