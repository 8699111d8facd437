#include "common/files.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

#include "common/names.h"
#include "common/runtime_error.h"

namespace {

std::string directory_of(const std::string& path) {
  std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

bool is_directory(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

int open_error(int err, const std::string& path) {
  return error_number_for_open(err, is_directory(directory_of(path)));
}

int write_fully(int fd, const unsigned char* p, std::size_t size) {
  while (size > 0) {
    ssize_t n = ::write(fd, p, size);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return error_number_for_write(errno);
    if (n == 0) return 101;
    p += n;
    size -= static_cast<std::size_t>(n);
  }
  return 0;
}

std::string temporary_name(const std::string& dir, const std::string& target) {
  static std::mt19937_64 random{std::random_device{}()};
  std::size_t slash = target.rfind('/');
  std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
  char suffix[32];
  std::snprintf(suffix, sizeof suffix, ".%016llx",
                static_cast<unsigned long long>(random()));
  return dir + "/." + base + suffix + ".tmp";
}

// Creates an anonymous file in dir where the file system allows it, so that a program killed
// while writing leaves nothing behind; else a hidden named one.
int create_temporary(const std::string& dir, const std::string& target, std::string& named) {
  named.clear();
#ifdef O_TMPFILE
  int fd = ::open(dir.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
  if (fd >= 0) return fd;
  if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL && errno != ENOENT) return -1;
#endif
  for (int attempt = 0; attempt < 16; ++attempt) {
    named = temporary_name(dir, target);
    int nfd = ::open(named.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0666);
    if (nfd >= 0 || errno != EEXIST) return nfd;
  }
  return -1;
}

// A device or a pipe is written into as it stands: renaming a file over it would replace the
// node (a null device, a terminal, a FIFO that a script reads) for every later user.
int write_into_special_file(const std::string& path, const void* bytes, std::size_t size) {
  int fd = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return open_error(errno, path);
  int error = write_fully(fd, static_cast<const unsigned char*>(bytes), size);
  if (::close(fd) != 0 && error == 0 && errno != EINTR) error = 101;
  return error;
}

}  // namespace

int open_input(const std::string& name, int& error_number, std::string_view typed) {
  std::string path = resolve_for_reading(name, typed);
  int fd = ::open(path.empty() ? "" : path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    error_number = open_error(errno, path);
    return -1;
  }
  struct stat st;
  if (fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {  // DOS could not open a directory either
    ::close(fd);
    error_number = 5;
    return -1;
  }
  error_number = 0;
  return fd;
}

int read_all(int fd, std::vector<unsigned char>& bytes) {
  bytes.clear();
  struct stat st;
  if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0)
    bytes.reserve(static_cast<std::size_t>(st.st_size));
  unsigned char chunk[65536];
  for (;;) {
    ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return 100;
    if (n == 0) return 0;
    bytes.insert(bytes.end(), chunk, chunk + n);
  }
}

int read_file(const std::string& name, std::vector<unsigned char>& bytes, std::string_view typed) {
  int error = 0;
  int fd = open_input(name, error, typed);
  if (fd < 0) return error;
  error = read_all(fd, bytes);
  ::close(fd);
  return error;
}

int write_file_atomically(const std::string& name, const void* bytes, std::size_t size,
                          std::string_view typed) {
  std::string target = resolve_for_writing(name, typed);
  if (target.empty()) return 2;
  struct stat st;
  bool existed = false;
  if (lstat(target.c_str(), &st) == 0) {
    if (S_ISLNK(st.st_mode)) {  // replace the file the link points to, keeping the link
      char real[PATH_MAX];
      if (realpath(target.c_str(), real) != nullptr) target = real;
    }
    if (stat(target.c_str(), &st) == 0) {
      if (S_ISDIR(st.st_mode)) return 5;
      if (!S_ISREG(st.st_mode)) return write_into_special_file(target, bytes, size);
      existed = true;
    }
  }
  std::string dir = directory_of(target);
  if (!is_directory(dir)) return 3;

  std::string named;
  int fd = create_temporary(dir, target, named);
  if (fd < 0) return open_error(errno, target);

  auto give_up = [&](int error) {
    ::close(fd);
    if (!named.empty()) ::unlink(named.c_str());
    return error;
  };
  int error = write_fully(fd, static_cast<const unsigned char*>(bytes), size);
  if (error != 0) return give_up(error);
  if (existed) fchmod(fd, st.st_mode & 07777);
  if (fsync(fd) != 0 && errno != EINVAL && errno != EROFS) return give_up(101);

  if (named.empty()) {  // an anonymous file: give it a hidden name first, then rename it
    std::string link_name;
    std::string proc = "/proc/self/fd/" + std::to_string(fd);
    for (int attempt = 0; attempt < 16; ++attempt) {
      link_name = temporary_name(dir, target);
      if (linkat(AT_FDCWD, proc.c_str(), AT_FDCWD, link_name.c_str(), AT_SYMLINK_FOLLOW) == 0)
        break;
      if (errno != EEXIST) return give_up(open_error(errno, target));
      link_name.clear();
    }
    if (link_name.empty()) return give_up(5);
    named = link_name;
  }
  if (::close(fd) != 0) {
    ::unlink(named.c_str());
    return 101;
  }
  if (::rename(named.c_str(), target.c_str()) != 0) {
    int err = errno;
    ::unlink(named.c_str());
    return err == ENOSPC || err == EDQUOT ? 101 : error_number_for_open(err, true);
  }
  return 0;
}
