// Temporary folders and peer-program helpers for the tests.
#include "support/temp_dir.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>

namespace kestrin::test {

// Makes and removes per-test folders, keeps a fifo from blocking a reader for ever, and runs shell
// commands, peer Python scripts among them. TempDir's folder comes from mkdtemp and is removed
// with its contents on destruction, errors ignored. IdlePipe's thread waits the given seconds,
// then every 100 ms opens the fifo for writing without blocking; the destructor sets stop_ under
// the mutex and notifies, which ends either wait, then joins and unlinks the fifo.
// peer_module_available caches each module's answer for the life of the process.
TempDir::TempDir() {
  std::string tmpl = (std::filesystem::temp_directory_path() / "kestrin-XXXXXX").string();
  char* made = mkdtemp(tmpl.data());
  path_ = std::string(made ? made : tmpl.c_str()) + "/";
}

TempDir::~TempDir() {
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

IdlePipe::IdlePipe(std::string path, int seconds) : path_(std::move(path)) {
  // 0666 whatever the umask: readers of other users too.
  if (::mkfifo(path_.c_str(), 0666) != 0 || ::chmod(path_.c_str(), 0666) != 0)
    throw std::runtime_error("cannot make the pipe " + path_);
  watch_ = std::thread([this, seconds] {
    std::unique_lock lock(mutex_);
    // The predicate is true once stop_ is set, so an IdlePipe destroyed within the first `seconds`
    // ends the thread without touching the pipe.
    if (wake_.wait_for(lock, std::chrono::seconds(seconds), [this] { return stop_; })) return;
    // Without a wait: the open succeeds only while a reader has the pipe open.
    while (!wake_.wait_for(lock, std::chrono::milliseconds(100), [this] { return stop_; })) {
      const int fd = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
      // A non-blocking writer fails to open while no reader has the fifo open, so the thread tries
      // again after the next 100 ms wait.
      if (fd < 0) continue;
      waited_ = true;
      ::close(fd);
    }
  });
}

IdlePipe::~IdlePipe() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  watch_.join();
  ::unlink(path_.c_str());
}

int run_command(const std::string& command, std::string* output) {
  FILE* p = popen(command.c_str(), "r");
  if (!p) return -1;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0)
    if (output) output->append(buf, n);
  int status = pclose(p);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool peer_module_available(const std::string& module) {
  static std::map<std::string, bool> known;
  auto it = known.find(module);
  if (it != known.end()) return it->second;
  bool ok = run_command(std::string(kPeerPython) + " -c 'import " + module + "' 2>/dev/null") == 0;
  known[module] = ok;
  return ok;
}

int run_peer_script(const TempDir& dir, const std::string& script, std::string* output) {
  const std::string path = dir.file("peer_script.py");
  std::ofstream(path) << script;
  return run_command(std::string(kPeerPython) + " " + path + " 2>&1", output);
}

}  // namespace kestrin::test
