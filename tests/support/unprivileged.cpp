// A forked child that drops root before it runs the work and hands its result back through
// a pipe; it ends with _exit, so nothing of the test program's own ending runs twice.
#include "support/unprivileged.h"

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>

namespace kestrin::test {
namespace {

// Runs a callback in a forked child that, when root, drops its supplementary groups, then the
// group and the user, and returns the callback's text or a failure message. The child writes the
// text to a pipe and leaves with _exit(0); the parent reads to end of file and then reaps the
// child, both retrying on EINTR. An abnormal or non-zero exit puts child failed before whatever
// arrived.
std::string child_result(const std::function<std::string()>& work) {
  if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(kUnprivilegedId) != 0 ||
                           ::setuid(kUnprivilegedId) != 0))
    return "child failed: cannot give up root";
  try {
    return work();
  } catch (const std::exception& e) {
    return std::string("child failed: ") + e.what();
  } catch (...) {
    return "child failed: exception";
  }
}

}  // namespace

std::string run_unprivileged(const std::function<std::string()>& work) {
  int pipe_fds[2];
  if (::pipe(pipe_fds) != 0) return "child failed: no pipe";
  const pid_t pid = ::fork();
  if (pid < 0) return "child failed: no fork";
  if (pid == 0) {
    ::close(pipe_fds[0]);
    const std::string result = child_result(work);
    std::string_view left = result;
    // Writes may be partial; the loop sends the rest and stops on any error other than EINTR.
    while (!left.empty()) {
      const ssize_t n = ::write(pipe_fds[1], left.data(), left.size());
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      left.remove_prefix(static_cast<size_t>(n));
    }
    ::_exit(0);
  }
  ::close(pipe_fds[1]);
  std::string result;
  char buffer[4096];
  for (;;) {
    const ssize_t n = ::read(pipe_fds[0], buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    // End of file comes only once every write end is closed, which is why the parent closed its
    // own copy first.
    if (n <= 0) break;
    result.append(buffer, static_cast<size_t>(n));
  }
  ::close(pipe_fds[0]);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "child failed: " + result;
  return result;
}

bool give_to_unprivileged(const std::string& path) {
  // A process that is not root succeeds without changing anything.
  return ::geteuid() != 0 || ::lchown(path.c_str(), kUnprivilegedId, kUnprivilegedId) == 0;
}

}  // namespace kestrin::test
