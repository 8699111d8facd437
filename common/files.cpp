#include "common/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>

#include "common/file_lock.h"
#include "common/names.h"
#include "common/runtime_error.h"

namespace zm::common {

namespace {

std::string last_failure;  // file_failure_line
std::string last_reason;   // file_failure_reason

void forget_failure() {
  last_failure.clear();
  last_reason.clear();
}

void note_failure(const std::string& path, std::string_view reason) {
  last_failure = failure_line(path, reason);
  last_reason = reason;
}

void note_errno(const std::string& path, int err) { note_failure(path, std::strerror(err)); }

// "a/b" gives "a", "/b" gives "/" and a bare "b" gives ".".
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
  note_errno(path, err);
  // A missing file and a missing directory both give ENOENT, so the directory is tested separately
  // to tell them apart.
  return error_number_for_open(err, is_directory(directory_of(path)));
}

int write_fully(int fd, const unsigned char* p, std::size_t size, const std::string& path) {
  while (size > 0) {
    // A write may take only part of the data: if 4096 of 10000 bytes go out, the next turn sends
    // the remaining 5904.
    ssize_t n = ::write(fd, p, size);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      note_errno(path, errno);
      return error_number_for_write(errno);
    }
    // A return of 0 sets no errno, and retrying it could loop for ever.
    if (n == 0) {
      note_failure(path, "the write failed");
      return 101;
    }
    p += n;
    size -= static_cast<std::size_t>(n);
  }
  return 0;
}

std::string base_name(const std::string& path) {
  std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// ".STEM.XXXXXXXXXXXXXXXX.tmp", hidden beside the target, the stem cut so that the name fits
// wherever the target's own name does.
std::string hidden_name(const std::string& dir, const std::string& target, unsigned long long tag) {
  std::string stem = base_name(target);
  const std::size_t room = NAME_MAX - std::strlen("..0123456789abcdef.tmp");
  if (stem.size() > room) {
    // Not in the middle of a character: a cut one goes whole.
    std::size_t start = room;
    while (start > 0 && (static_cast<unsigned char>(stem[start]) & 0xc0) == 0x80) --start;
    stem.resize(start);
  }
  char suffix[32];
  std::snprintf(suffix, sizeof suffix, ".%016llx", tag);
  return dir + "/." + stem + suffix + ".tmp";
}

std::string temporary_name(const std::string& dir, const std::string& target) {
  static std::mt19937_64 random{std::random_device{}()};
  return hidden_name(dir, target, static_cast<unsigned long long>(random()));
}

std::string locked_link_name(const std::string& dir, const std::string& target) {
  unsigned long long hash = 14695981039346656037ull;  // FNV-1a of the whole name
  for (unsigned char c : base_name(target)) hash = (hash ^ c) * 1099511628211ull;
  return hidden_name(dir, target, hash);
}

// Creates an anonymous file in dir where the file system allows it, so that a program killed
// while writing leaves nothing behind; else a hidden named one: the lock's own name when
// locked (what a killed run left there is removed), else a fresh random one.
int create_temporary(const std::string& dir, const std::string& target, bool locked,
                     std::string& named) {
  named.clear();
#ifdef O_TMPFILE
  int fd = ::open(dir.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
  if (fd >= 0) return fd;
  if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL && errno != ENOENT) return -1;
#endif
  if (locked) {
    named = locked_link_name(dir, target);
    ::unlink(named.c_str());
    int nfd = ::open(named.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0666);
    if (nfd >= 0 || errno != EEXIST) return nfd;
  }
  for (int attempt = 0; attempt < 16; ++attempt) {
    named = temporary_name(dir, target);
    int nfd = ::open(named.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0666);
    if (nfd >= 0 || errno != EEXIST) return nfd;
  }
  return -1;
}

int link_anonymous(int fd, const std::string& name) {
  std::string proc = "/proc/self/fd/" + std::to_string(fd);
  return linkat(AT_FDCWD, proc.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW);
}

// Gives the anonymous file fd a hidden name to rename over target: the lock's own name when
// locked (a stale link there is removed), else a fresh random one. Returns 0 or errno.
int link_hidden(int fd, const std::string& dir, const std::string& target, bool locked,
                std::string& named) {
  if (locked) {
    named = locked_link_name(dir, target);
    if (link_anonymous(fd, named) == 0) return 0;
    if (errno != EEXIST) return errno;
    ::unlink(named.c_str());
    if (link_anonymous(fd, named) == 0) return 0;
  }
  for (int attempt = 0; attempt < 16; ++attempt) {
    named = temporary_name(dir, target);
    if (link_anonymous(fd, named) == 0) return 0;
    if (errno != EEXIST) return errno;
  }
  return EEXIST;
}

int close_written(int fd, const std::string& target) {
  if (::close(fd) != 0) {
    note_errno(target, errno);
    return 101;
  }
  return 0;
}

}  // namespace

// The one hidden name that an anonymous file is linked under before its rename over target,
// only while the target's lock is held: whatever stands under it then was left by a run killed
// between the link and the rename.
std::string locked_link_name(const std::string& target) {
  return locked_link_name(directory_of(target), target);
}

void input_file::close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  path_.clear();
  looked_at_.clear();
  looked_at_next_ = 0;
}

ssize_t input_file::read_some(void* buffer, std::size_t size) {
  // This may return fewer bytes than asked without being at the end: with 8 bytes looked at and
  // 65536 wanted it returns 8, and the next call reads the descriptor.
  if (looked_at_next_ < looked_at_.size()) {
    std::size_t n = std::min(size, looked_at_.size() - looked_at_next_);
    std::memcpy(buffer, looked_at_.data() + looked_at_next_, n);
    looked_at_next_ += n;
    return static_cast<ssize_t>(n);
  }
  for (;;) {
    ssize_t n = ::read(fd_, buffer, size);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      note_errno(path_, errno);
    } else {
      forget_failure();
    }
    return n;
  }
}

long long input_file::size() const {
  struct stat st;
  if (fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) return -1;
  return static_cast<long long>(st.st_size);
}

ssize_t input_file::read_at(long long offset, void* buffer, std::size_t size) const {
  for (;;) {
    ssize_t n = ::pread(fd_, buffer, size, static_cast<off_t>(offset));
    if (n >= 0 || errno != EINTR) return n;
  }
}

int input_file::read_all(std::vector<unsigned char>& bytes) {
  bytes.clear();
  struct stat st;
  // The size only saves reallocations; the loop reads until the end, so a pipe or a growing file
  // is still read whole.
  if (fstat(fd_, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0)
    bytes.reserve(static_cast<std::size_t>(st.st_size));
  unsigned char chunk[65536];
  for (;;) {
    ssize_t n = read_some(chunk, sizeof chunk);
    if (n < 0) return 100;
    if (n == 0) return 0;
    bytes.insert(bytes.end(), chunk, chunk + n);
  }
}

int input_file::first_bytes(std::size_t count, std::vector<unsigned char>& bytes) {
  // Drops the bytes already handed out, so that index 0 is the next unread one. After 3 of 8 have
  // been read, 5 stay and a count of 8 reads 3 more.
  looked_at_.erase(looked_at_.begin(),
                   looked_at_.begin() + static_cast<std::ptrdiff_t>(looked_at_next_));
  looked_at_next_ = 0;
  int error = 0;
  while (looked_at_.size() < count) {
    std::size_t had = looked_at_.size();
    looked_at_.resize(count);
    ssize_t n = ::read(fd_, looked_at_.data() + had, count - had);
    bool interrupted = n < 0 && errno == EINTR;
    // Cut back to what really arrived, so that the zeros from the resize above are not taken for
    // file contents.
    looked_at_.resize(had + (n > 0 ? static_cast<std::size_t>(n) : 0));
    if (interrupted) continue;
    if (n < 0) {
      note_errno(path_, errno);
      error = 100;
    }
    if (n <= 0) break;  // the end of the file, or a failed read
  }
  if (error == 0) forget_failure();
  // The buffer can be longer than count after an earlier, larger look, or shorter when the file
  // ends early.
  std::size_t shown = std::min(count, looked_at_.size());
  bytes.assign(looked_at_.begin(), looked_at_.begin() + static_cast<std::ptrdiff_t>(shown));
  return error;
}

namespace {

input_file open_resolved(const std::string& name, int& error_number, std::string_view typed,
                         bool refuse_directory) {
  forget_failure();
  std::string path = resolve_naming_twins(name, typed, name_use::reading);
  int fd = ::open(path.empty() ? "" : path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    error_number = open_error(errno, path);
    return input_file{};
  }
  input_file file(fd);
  file.set_path(path);
  struct stat st;
  if (refuse_directory && fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    note_errno(path, EISDIR);
    error_number = 5;  // DOS could not open a directory either
    return input_file{};
  }
  error_number = 0;
  return file;
}

}  // namespace

const std::string& file_failure_line() { return last_failure; }

const std::string& file_failure_reason() { return last_reason; }

input_file open_input(const std::string& name, int& error_number, std::string_view typed) {
  return open_resolved(name, error_number, typed, true);
}

input_file open_entry(const std::string& name, int& error_number, std::string_view typed) {
  return open_resolved(name, error_number, typed, false);
}

input_file open_for_a_look(const std::string& name, std::string_view typed) {
  const std::string path = resolve_for_reading(name, typed);
  struct stat st;
  if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return input_file{};
  input_file file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
  if (!file.is_open() || fstat(file.descriptor(), &st) != 0 || !S_ISREG(st.st_mode))
    return input_file{};  // replaced meanwhile
  file.set_path(path);
  return file;
}

int read_file(const std::string& name, std::vector<unsigned char>& bytes, std::string_view typed) {
  int error = 0;
  input_file file = open_input(name, error, typed);
  if (!file.is_open()) return error;
  return file.read_all(bytes);
}

bool same_file(const std::string& a, const std::string& b, std::string_view a_typed,
               std::string_view b_typed) {
  struct stat sa, sb;
  if (stat(resolve_for_reading(a, a_typed).c_str(), &sa) != 0) return false;
  // Resolved as an output name, so the answer is whether writing b would hit the file read as a.
  // Comparing device and inode also catches links; a name that does not exist matches nothing.
  if (stat(resolve_for_writing(b, b_typed).c_str(), &sb) != 0) return false;
  return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

void make_directories(const std::string& path) {
  // A failure is not reported here; write_file_atomically returns 3 if the directory is still
  // missing.
  std::error_code ignored;
  std::filesystem::create_directories(path, ignored);
}

namespace {

// A temporary file that exit must not leave behind (a run that fails while it writes).
std::string pending_temporary;

void remove_pending_temporary() {
  if (!pending_temporary.empty()) ::unlink(pending_temporary.c_str());
}

void set_pending_temporary(const std::string& named) {
  static const bool registered = std::atexit(remove_pending_temporary) == 0;
  (void)registered;
  pending_temporary = named;
}

}  // namespace

atomic_output::~atomic_output() { abandon_atomic_file(*this); }

int begin_atomic_file(const std::string& name, atomic_output& out, std::string_view typed) {
  forget_failure();
  abandon_atomic_file(out);
  std::string target = resolve_naming_twins(name, typed, name_use::writing);
  if (target.empty()) {
    note_errno(target, ENOENT);
    return 2;
  }
  struct stat st;
  if (lstat(target.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
    // Written through, keeping the link; a link to nothing is refused, as creating a file
    // that the name does not show would surprise.
    char real[PATH_MAX];
    if (realpath(target.c_str(), real) == nullptr) {
      if (errno == ENOENT) {
        note_failure(target, "a symbolic link to a file that does not exist");
        return 5;
      }
      return open_error(errno, target);
    }
    target = real;
  }
  std::string dir = directory_of(target);
  if (!is_directory(dir)) {
    note_errno(target, stat(dir.c_str(), &st) == 0 ? ENOTDIR : ENOENT);
    return 3;
  }
  // Every writer of the name waits here for the one before it (and for WFIX rewriting it).
  out.lock = lock_for_replacing(target);
  out.locked = out.lock.is_open() || rewrite_locked(target);
  out.existed = stat(target.c_str(), &st) == 0;
  out.target = target;
  out.dir = dir;
  if (out.existed) {
    if (S_ISDIR(st.st_mode)) {
      note_errno(target, EISDIR);
      return 5;
    }
    if (!S_ISREG(st.st_mode)) {
      // A device or a pipe is written into as it stands: renaming a file over it would
      // replace the node (a null device, a terminal, a FIFO that a script reads) for every
      // later user.
      out.special = true;
      out.fd = ::open(target.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
      return out.fd < 0 ? open_error(errno, target) : 0;
    }
    if ((st.st_mode & 0222) == 0) {  // read-only, as DOS's attribute: for root too
      note_failure(target, "Permission denied (the file is read-only)");
      return 5;
    }
    // A rename needs only the directory's permission: replace no file this user could not
    // open for writing.
    if (faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0 && errno != ENOENT)
      return open_error(errno, target);
    out.mode = st.st_mode & 07777;
  }
  out.fd = create_temporary(dir, target, out.locked, out.named);
  if (out.fd < 0) return open_error(errno, target);
  set_pending_temporary(out.named);
  return 0;
}

int write_atomic_piece(atomic_output& out, const void* bytes, std::size_t size) {
  return write_fully(out.fd, static_cast<const unsigned char*>(bytes), size, out.target);
}

void abandon_atomic_file(atomic_output& out) {
  if (out.fd >= 0) ::close(out.fd);
  if (!out.named.empty()) ::unlink(out.named.c_str());
  set_pending_temporary({});
  out.fd = -1;
  out.named.clear();
  out.special = out.existed = out.locked = false;
  out.mode = 0;
  out.lock.close();
}

namespace {

int finish_special_file(atomic_output& out) {
  int error = 0;
  if (::close(out.fd) != 0 && errno != EINTR) {
    note_errno(out.target, errno);
    error = 101;
  }
  out.fd = -1;
  return error;
}

// Links and renames the written temporary over the target; the caller closes what is open.
int put_in_place(atomic_output& out) {
  const int fd = out.fd;
  const std::string& target = out.target;
  if (out.existed) fchmod(fd, static_cast<mode_t>(out.mode));
  if (fsync(fd) != 0 && errno != EINVAL && errno != EROFS) {
    note_errno(target, errno);
    return 101;
  }
  if (out.named.empty()) {  // an anonymous file
    // A new name is linked straight to the file, with no moment under a hidden name.
    if (!out.existed && link_anonymous(fd, target) == 0) return -1;
    if (!out.existed && errno != EEXIST) return open_error(errno, target);
    if (int err = link_hidden(fd, out.dir, target, out.locked, out.named); err != 0) {
      out.named.clear();
      if (err != EEXIST) return open_error(err, target);
      note_errno(target, err);
      return 5;
    }
  }
  // Rename straight after the link, so that the hidden name stands for as short a time as can
  // be; the data is already on disk (fsync above), so the close can wait.
  if (::rename(out.named.c_str(), target.c_str()) != 0) {
    int err = errno;
    note_errno(target, err);
    return err == ENOSPC || err == EDQUOT ? 101 : error_number_for_open(err, true);
  }
  out.named.clear();
  return -1;
}

}  // namespace

int finish_atomic_file(atomic_output& out) {
  if (out.special) {
    const int error = finish_special_file(out);
    abandon_atomic_file(out);
    return error;
  }
  int error = put_in_place(out);
  if (error < 0) {  // in place: only the close can still fail
    error = close_written(out.fd, out.target);
    out.fd = -1;
  }
  abandon_atomic_file(out);
  return error;
}

bool write_new_file(const std::string& name, const void* bytes, std::size_t size) {
  const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  const auto* at = static_cast<const unsigned char*>(bytes);
  bool written = true;
  while (size > 0) {
    const ssize_t n = ::write(fd, at, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      written = false;
      break;
    }
    at += n;
    size -= static_cast<std::size_t>(n);
  }
  const int error = errno;
  if (::close(fd) != 0) written = false;
  if (!written) {
    ::unlink(name.c_str());
    errno = error;
  }
  return written;
}

int write_file_atomically(const std::string& name, const void* bytes, std::size_t size,
                          std::string_view typed) {
  atomic_output out;
  if (int error = begin_atomic_file(name, out, typed)) return error;
  if (int error = write_atomic_piece(out, bytes, size)) {
    abandon_atomic_file(out);
    return error;
  }
  return finish_atomic_file(out);
}

int write_standard_output(const void* bytes, std::size_t size) {
  forget_failure();
  if (std::fflush(stdout) != 0) {
    note_errno("standard output", errno);
    return 101;
  }
  return write_fully(1, static_cast<const unsigned char*>(bytes), size, "standard output");
}

}  // namespace zm::common
