// Whole-file reading and writing; writes go to a temporary file in the target's folder and
// replace the target by rename only once everything is on disk, so a failure never leaves
// half a file in place of a good one. A path through symbolic links writes the file they
// lead to, unless a link in a shared sticky folder belongs to a stranger; a file the user
// may not write is left alone, and one it may write but not replace (in a read-only folder,
// or another's in a sticky folder) gets the new bytes copied in, as does a file with other
// hard links; a target that is no regular file (a device, a pipe) is written directly. A
// replaced file keeps its owner, group and mode where it may, and the temporary file is
// recorded so that SIGTERM removes it.
#include "base/text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "base/paths.h"
#include "base/runtime_errors.h"
#include "base/temporary_files.h"

namespace kestrin {
namespace {

void set_error(std::string* error, const std::string& what, const std::string& path, int code) {
  if (error) *error = what + " '" + path + "': " + std::strerror(code);
}

// Opens a new, uniquely named file beside `path` for writing and reading back (a copy into
// a hard-linked target reads it); -1 on failure (errno set).
int open_temporary(const std::string& path, std::string& temp) {
  static std::atomic<unsigned> counter{0};
  for (int attempt = 0; attempt < 100; ++attempt) {
    // The name is shortened so the temporary name stays within the file system's limit.
    temp = folder_of(path) + "." + file_name_of(path).substr(0, 100) + ".tmp" + std::to_string(getpid()) + "-" +
           std::to_string(counter++);
    const int fd = ::open(temp.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

// An unnamed file in the temporary folder (TMPDIR, else /tmp) that goes when it is closed;
// a file system without unnamed files gets a named one, removed at once.
int open_unnamed_temporary() {
  const char* env = std::getenv("TMPDIR");
  const std::string folder = env && *env ? env : "/tmp";
  int fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (fd >= 0 || (errno != EOPNOTSUPP && errno != EISDIR)) return fd;
  std::string name;
  fd = open_temporary(folder + "/kestrin", name);
  if (fd >= 0) ::unlink(name.c_str());
  return fd;
}

bool write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

// A replaced file keeps its owner and group where this process may give them (root, or a
// group the user belongs to), then its permission bits (a change of owner clears set-id bits).
// Where neither can be given (EPERM), the file belongs to the user saving, as a new one would.
void keep_owner_and_mode(int fd, const struct stat& st) {
  const bool owner_kept = ::fchown(fd, st.st_uid, st.st_gid) == 0;
  [[maybe_unused]] const bool group_kept = owner_kept || ::fchown(fd, static_cast<uid_t>(-1), st.st_gid) == 0;
  ::fchmod(fd, st.st_mode & 07777);
}

bool stat_folder_of(const std::string& path, struct stat& st) {
  const std::string folder = folder_of(path);
  return ::stat(folder.empty() ? "." : folder.c_str(), &st) == 0;
}

// The kernel's rule for protected symbolic links: a link in a sticky folder everyone may
// write is followed only when it belongs to the folder's owner or to the user writing.
bool may_follow(const std::string& link) {
  struct stat link_st {}, folder_st {};
  if (::lstat(link.c_str(), &link_st) != 0 || !S_ISLNK(link_st.st_mode)) return true;
  if (!stat_folder_of(link, folder_st)) return true;
  const bool shared = (folder_st.st_mode & S_ISVTX) && (folder_st.st_mode & S_IWOTH);
  return !shared || link_st.st_uid == folder_st.st_uid || link_st.st_uid == ::geteuid();
}

// Whether a file renamed over `target` (whose status is `st`) may take its place: in a
// sticky folder only root and the owner of the file or of the folder may replace it.
bool may_replace(const std::string& target, const struct stat& st) {
  struct stat folder_st {};
  if (!stat_folder_of(target, folder_st) || !(folder_st.st_mode & S_ISVTX)) return true;
  const uid_t me = ::geteuid();
  return me == 0 || st.st_uid == me || folder_st.st_uid == me;
}

bool copy_file_into(int from, int to) {
  if (::lseek(from, 0, SEEK_SET) != 0) return false;
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(from, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) return true;
    if (!write_all(to, std::string_view(buffer, static_cast<size_t>(n)))) return false;
  }
}

// Writes the finished temporary file's bytes over the target in place (a file with other
// hard links keeps sharing them).
bool copy_over(int temp_fd, const std::string& target) {
  const int fd = ::open(target.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = copy_file_into(temp_fd, fd) && ::fsync(fd) == 0;
  const int saved = errno;
  if (::close(fd) != 0 || !ok) {
    if (!ok) errno = saved;
    return false;
  }
  return true;
}

}  // namespace

// A loop ends after 40 links, as the kernel's own walk does, at the link reached then (whose
// write then fails with ELOOP).
bool follow_links_for_writing(const std::string& path, std::string& resolved) {
  resolved = path;
  for (int hop = 0; hop < 40; ++hop) {
    std::string target(4096, '\0');
    const ssize_t n = ::readlink(resolved.c_str(), target.data(), target.size());
    if (n < 0 || static_cast<size_t>(n) >= target.size()) return true;
    if (!may_follow(resolved)) {
      errno = EACCES;
      return false;
    }
    target.resize(static_cast<size_t>(n));
    resolved = target.starts_with('/') ? target : folder_of(resolved) + target;
  }
  return true;
}

bool ReplacingFile::open(std::string* error) {
  abandon();
  if (!follow_links_for_writing(path_, target_)) {
    set_error(error, "Cannot create", path_, errno);
    return false;
  }
  struct stat st {};
  const bool exists = ::stat(target_.c_str(), &st) == 0;
  // A file the user may write but not replace (another's in a sticky folder) is written in
  // place, as one with other hard links is.
  const bool in_place = exists && (st.st_nlink > 1 || !may_replace(target_, st));
  mode_ = !exists ? Mode::Rename : !S_ISREG(st.st_mode) ? Mode::Direct : in_place ? Mode::CopyIn : Mode::Rename;
  temp_.clear();
  if (mode_ == Mode::Direct) {
    // Without a wait: a pipe nobody reads fails (ENXIO) instead of blocking the program.
    fd_ = ::open(target_.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC | O_NONBLOCK);
    if (fd_ >= 0) ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) & ~O_NONBLOCK);
  } else if (exists && ::faccessat(AT_FDCWD, target_.c_str(), W_OK, AT_EACCESS) != 0) {
    fd_ = -1;  // a file the user may not write is not replaced either
  } else if ((fd_ = open_temporary(target_, temp_)) >= 0) {
    temp_slot_ = track_temporary_file(temp_);
  } else if (exists) {
    const int saved = errno;
    temp_.clear();
    mode_ = Mode::CopyIn;
    fd_ = open_unnamed_temporary();
    if (fd_ < 0) errno = saved;
  }
  if (fd_ < 0) {
    set_error(error, "Cannot create", path_, errno);
    return false;
  }
  if (exists && mode_ == Mode::Rename) keep_owner_and_mode(fd_, st);
  return true;
}

bool ReplacingFile::write(std::string_view bytes, std::string* error) {
  if (fd_ >= 0 && write_all(fd_, bytes)) return true;
  set_error(error, "Cannot write", path_, fd_ >= 0 ? errno : EBADF);
  return false;
}

bool ReplacingFile::commit(std::string* error) {
  if (fd_ < 0) {
    set_error(error, "Cannot write", path_, EBADF);
    return false;
  }
  const int fd = fd_;
  fd_ = -1;
  // The bytes reach the disk before the name points at them, so a crash leaves the old
  // file or the new one, never an empty one.
  bool ok = mode_ == Mode::Direct || ::fsync(fd) == 0;
  if (ok && mode_ == Mode::CopyIn) ok = copy_over(fd, target_);
  const int saved = errno;
  if (::close(fd) != 0) ok = false;
  else errno = saved;
  if (ok && mode_ == Mode::Rename) ok = ::rename(temp_.c_str(), target_.c_str()) == 0;
  if (!ok) set_error(error, "Cannot write", path_, errno);
  if (!temp_.empty() && (!ok || mode_ != Mode::Rename)) ::unlink(temp_.c_str());
  untrack_temporary_file(std::exchange(temp_slot_, -1));
  return ok;
}

void ReplacingFile::abandon() {
  if (fd_ < 0) return;
  ::close(fd_);
  if (!temp_.empty()) ::unlink(temp_.c_str());
  untrack_temporary_file(std::exchange(temp_slot_, -1));
  fd_ = -1;
}

bool write_file_bytes(const std::string& path, std::string_view bytes, std::string* error) {
  ReplacingFile file(path);
  return file.open(error) && file.write(bytes, error) && file.commit(error);
}

bool write_text_file(const std::string& path, const std::vector<std::string>& lines, std::string* error) {
  std::string text;
  for (const std::string& line : lines) {
    text += line;
    text += "\r\n";
  }
  return write_file_bytes(path, text, error);
}

int open_regular_for_reading(const std::string& path) {
  // Looked at before the open, so no device is opened only to be refused; the open does not
  // wait for a pipe's writer, and what it opened is looked at again.
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
    errno = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
    return -1;
  }
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return -1;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    errno = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
    return -1;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

namespace {

// Reads the open file `fd` into `out` within the budget and closes it.
bool read_open_file(int fd, const std::string& path, std::string& out, std::string* error, size_t max_bytes) {
  struct stat st {};
  if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    ::close(fd);
    set_error(error, "Cannot open", path, EISDIR);
    return false;
  }
  out.clear();
  // Read straight into the text, sized by the file when that is within the budget: a file of
  // known size is read into the room kept for it (one byte more, to see its end), so a small
  // file costs no zero-filled piece; a stream, or a file that grew, is read by pieces that
  // start small and grow with the text up to 64 KB, so that an empty or short one costs no
  // large zero-filled piece either.
  constexpr size_t kFirstPiece = 4096;
  constexpr size_t kLargestPiece = 65536;
  const bool sized = S_ISREG(st.st_mode) && st.st_size > 0;
  if (sized) out.reserve(std::min(static_cast<size_t>(st.st_size) + 1, max_bytes));
  while (out.size() < max_bytes) {
    const size_t had = out.size();
    const size_t room = out.capacity() - had;
    const size_t piece = std::clamp(had, kFirstPiece, kLargestPiece);
    const size_t want = std::min(sized && room > 0 ? room : std::max(room, piece), max_bytes - had);
    out.resize(had + want);
    const ssize_t n = ::read(fd, out.data() + had, want);
    out.resize(had + static_cast<size_t>(std::max<ssize_t>(n, 0)));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      set_error(error, "Cannot read", path, errno);
      ::close(fd);
      return false;
    }
    if (n == 0) break;
  }
  ::close(fd);
  return true;
}

}  // namespace

bool read_file_bytes(const std::string& path, std::string& out, std::string* error, size_t max_bytes) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    set_error(error, "Cannot open", path, errno);
    return false;
  }
  return read_open_file(fd, path, out, error, max_bytes);
}

bool read_regular_file(const std::string& path, std::string& out, std::string* error, size_t max_bytes) {
  const int fd = open_regular_for_reading(path);
  if (fd < 0) {
    set_error(error, "Cannot open", path, errno);
    return false;
  }
  return read_open_file(fd, path, out, error, max_bytes);
}

TextReader::TextReader(std::string bytes) : data_(std::move(bytes)) {}

bool TextReader::open(const std::string& path, size_t max_bytes) {
  pos_ = 0;
  if (read_file_bytes(path, data_, nullptr, max_bytes)) return true;
  data_.clear();
  return false;
}

std::string TextReader::next_line() {
  if (pos_ >= data_.size()) return "";
  size_t end = data_.find_first_of("\r\n", pos_);
  if (end == std::string::npos) end = data_.size();
  std::string line = data_.substr(pos_, end - pos_);
  pos_ = end;
  if (pos_ < data_.size() && data_[pos_] == '\r') ++pos_;
  if (pos_ < data_.size() && data_[pos_] == '\n' && (pos_ == end || data_[end] == '\r')) ++pos_;
  return line;
}

std::string read_first_line(const std::string& path, size_t max_bytes) {
  std::string bytes;
  errno = 0;
  if (!read_file_bytes(path, bytes, nullptr, max_bytes)) throw EInOutError(io_error_message(errno ? errno : EIO));
  return TextReader(std::move(bytes)).next_line();
}

// Lines by memchr: the next LF is looked for only once the scan has passed the last one
// found, so a text of lone CRs stays linear.
std::vector<std::string> split_lines(std::string_view text) {
  std::vector<std::string> lines;
  size_t feeds = 0;
  for (const char* f = text.data(), *e = f + text.size();
       (f = static_cast<const char*>(std::memchr(f, '\n', static_cast<size_t>(e - f)))) != nullptr; ++f)
    ++feeds;
  lines.reserve(feeds + 1);
  const char* p = text.data();
  const char* const end = p + text.size();
  const char* lf = nullptr;
  while (p < end) {
    if (!lf || lf < p) {
      lf = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(end - p)));
      if (!lf) lf = end;
    }
    const char* cr = static_cast<const char*>(std::memchr(p, '\r', static_cast<size_t>(lf - p)));
    const char* eol = cr ? cr : lf;
    lines.emplace_back(p, static_cast<size_t>(eol - p));
    if (eol == end) break;
    p = eol + (*eol == '\r' && eol + 1 < end && eol[1] == '\n' ? 2 : 1);
  }
  return lines;
}

}  // namespace kestrin
