#include "common/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <cerrno>

#include "common/names.h"
#include "common/runtime_error.h"

namespace zm::common {

namespace {

struct held_file {
  bool held = false;
  dev_t dev = 0;
  ino_t ino = 0;
} rewrite_lock;  // the file lock_for_rewrite locked

bool same_node(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Opens the regular file path (never a FIFO or a device) and waits for its lock until the
// name still names the locked file. Not open where the name names no regular file (then st
// is what it names), or the file system has no locks.
input_file lock_regular(const std::string& path, struct stat& st, bool skip_held) {
  for (;;) {
    if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return input_file{};
    if (skip_held && rewrite_lock.held && rewrite_lock.dev == st.st_dev &&
        rewrite_lock.ino == st.st_ino)
      return input_file{};
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return input_file{};
    input_file file(fd);
    file.set_path(path);
    struct stat open;
    if (fstat(fd, &open) != 0 || !S_ISREG(open.st_mode)) continue;  // replaced meanwhile
    int locked;
    do {
      locked = flock(fd, LOCK_EX);
    } while (locked != 0 && errno == EINTR);
    if (locked != 0) return input_file{};
    // The writer before this one renamed its result over the name: lock that file instead.
    if (stat(path.c_str(), &st) == 0 && same_node(st, open)) {
      int flags = fcntl(fd, F_GETFL);
      if (flags >= 0) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
      return file;
    }
  }
}

}  // namespace

input_file lock_for_rewrite(const std::string& name, std::string_view typed,
                            std::string& not_regular) {
  not_regular.clear();
  const std::string path = resolve_naming_twins(name, typed, name_use::reading);
  if (path.empty()) return input_file{};
  struct stat st;
  input_file file = lock_regular(path, st, false);
  if (file.is_open()) {
    rewrite_lock = {true, st.st_dev, st.st_ino};
  } else if (stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode)) {
    not_regular = failure_line(path, "not a regular file, so it is not rewritten in place");
  }
  return file;
}

void end_rewrite_lock(input_file& locked) {
  if (locked.is_open()) flock(locked.descriptor(), LOCK_UN);
  rewrite_lock = {};
}

input_file lock_for_replacing(const std::string& path) {
  struct stat st;
  return lock_regular(path, st, true);
}

bool rewrite_locked(const std::string& path) {
  struct stat st;
  return rewrite_lock.held && stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
         rewrite_lock.dev == st.st_dev && rewrite_lock.ino == st.st_ino;
}

}  // namespace zm::common
