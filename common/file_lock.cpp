#include "common/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <cerrno>

#include "common/names.h"

namespace zm::common {

namespace {

bool names_the_open_file(const std::string& path, int fd) {
  struct stat named, open;
  return stat(path.c_str(), &named) == 0 && fstat(fd, &open) == 0 && named.st_dev == open.st_dev &&
         named.st_ino == open.st_ino;
}

}  // namespace

input_file lock_for_rewrite(const std::string& name, std::string_view typed) {
  for (;;) {
    const std::string path = resolve_naming_twins(name, typed, name_use::reading);
    int fd = ::open(path.empty() ? "" : path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return input_file{};
    input_file file(fd);
    file.set_path(path);
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return input_file{};  // opened as before
    int locked;
    do {
      locked = flock(fd, LOCK_EX);
    } while (locked != 0 && errno == EINTR);
    if (locked != 0) return input_file{};
    if (names_the_open_file(path, fd)) return file;
    // The run before this one renamed its result over the name: lock that file instead.
  }
}

}  // namespace zm::common
