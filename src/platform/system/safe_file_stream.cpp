// TSafeFileStream over POSIX file descriptors.
#include "platform/system/safe_file_stream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "base/text_file.h"

namespace kestrin::platform {

namespace {

// A writer follows links as every other writer does (never a stranger's link planted in a
// shared sticky folder) and opens without waiting: a pipe nobody reads fails at once
// (ENXIO), as every other file that cannot be written does, instead of holding the program
// for ever. A missing file is created first when the mode writes (bit 0).
int OpenForWriting(const std::string& file_name, uint16_t mode) {
  std::string target;
  if (!kestrin::follow_links_for_writing(file_name, target)) return -1;
  const int no_wait = (mode & 3) == fmOpenWrite ? O_NONBLOCK : 0;
  struct stat st;
  if (::stat(target.c_str(), &st) != 0 && (mode & 1)) {
    int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | no_wait, 0644);
    if (fd >= 0) ::close(fd);
  }
  int flags = ((mode & 3) == fmOpenWrite ? O_WRONLY : O_RDWR) | O_CLOEXEC | no_wait;
  if (mode == fmCreate) flags |= O_TRUNC;
  const int fd = ::open(target.c_str(), flags);
  if (fd >= 0 && no_wait) ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

}  // namespace

bool TSafeFileStream::Open(const std::string& file_name, uint16_t mode, bool raise_error) {
  Close(false);
  file_name_ = file_name;
  mode_ = mode;
  // A reader takes regular files only: a pipe with no writer, a socket or a device could
  // keep it waiting for ever.
  if ((mode & 3) == fmOpenRead) handle_ = kestrin::open_regular_for_reading(file_name);
  else handle_ = OpenForWriting(file_name, mode);
  if (handle_ < 0 && raise_error) throw EFOpenError(file_name);
  return handle_ >= 0;
}

void TSafeFileStream::Close(bool delete_if_empty) {
  if (handle_ >= 0) {
    off_t size = ::lseek(handle_, 0, SEEK_END);
    ::close(handle_);
    if (size == 0 && delete_if_empty) ::unlink(file_name_.c_str());
  }
  handle_ = -1;
  mode_ = 0;
}

void TSafeFileStream::Flush() {
  if (handle_ >= 0) ::fsync(handle_);
}

int64_t TSafeFileStream::Read(void* buffer, int64_t count) {
  std::lock_guard<std::mutex> guard(lock_);
  if (handle_ < 0) throw EFOpenError("TSafeFileStream");
  if (count <= 0) return 0;
  ssize_t n = ::read(handle_, buffer, static_cast<size_t>(count));
  return n < 0 ? 0 : n;
}

int64_t TSafeFileStream::Write(const void* buffer, int64_t count) {
  std::lock_guard<std::mutex> guard(lock_);
  if (handle_ < 0) throw EFOpenError("TSafeFileStream");
  if (count <= 0) return 0;
  ssize_t n = ::write(handle_, buffer, static_cast<size_t>(count));
  return n < 0 ? 0 : n;
}

int64_t TSafeFileStream::Seek(int64_t offset, SeekOrigin origin) {
  std::lock_guard<std::mutex> guard(lock_);
  if (handle_ < 0) throw EFOpenError("TSafeFileStream");
  int whence = origin == SeekOrigin::Begin ? SEEK_SET : origin == SeekOrigin::Current ? SEEK_CUR : SEEK_END;
  return ::lseek(handle_, static_cast<off_t>(offset), whence);
}

int64_t TSafeFileStream::Size() {
  int64_t pos = Seek(0, SeekOrigin::Current);
  int64_t size = Seek(0, SeekOrigin::End);
  Seek(pos, SeekOrigin::Begin);
  return size;
}

void TSafeFileStream::SetSize(int64_t size) {
  Seek(size, SeekOrigin::Begin);
  if (::ftruncate(handle_, static_cast<off_t>(size)) != 0)
    throw std::system_error(errno, std::generic_category(), file_name_);
}

}  // namespace kestrin::platform
