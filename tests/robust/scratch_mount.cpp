/*
 * Mounts a tmpfs over a directory for the lifetime of the object. If the namespace or the mount
 * fails, mounted stays false and the destructor and remount_read_only do nothing; fill writes
 * under path either way, so check mounted first.
 */
#include "tests/robust/scratch_mount.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

namespace {

bool own_mount_namespace() {
  // Evaluated once per process. unshare has to come first, so that making / private changes only
  // this namespace's copy and later mounts don't propagate out of it.
  static const bool ok = geteuid() == 0 && unshare(CLONE_NEWNS) == 0 &&
                         mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
  return ok;
}

}  // namespace

scratch_mount::scratch_mount(const std::string& where, int size_kb) : path(where) {
  if (!own_mount_namespace()) return;
  const std::string options = "size=" + std::to_string(size_kb) + "k,mode=0777";
  mounted = mount("tmpfs", path.c_str(), "tmpfs", 0, options.c_str()) == 0;
}

scratch_mount::~scratch_mount() {
  if (mounted) umount2(path.c_str(), MNT_DETACH);
}

bool scratch_mount::remount_read_only() {
  return mounted && mount(nullptr, path.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
}

bool scratch_mount::fill(const std::string& name) {
  const std::string file = path + "/" + name;
  int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) return false;
  std::vector<char> block(4096, 'x');
  for (;;) {
    ssize_t n = write(fd, block.data(), block.size());
    if (n > 0) continue;
    if (n < 0 && errno == EINTR) continue;
    break;
  }
  // Single bytes use up what a whole block could not; the write that ends this loop sets the errno
  // tested below.
  for (ssize_t n = 1; n > 0;) n = write(fd, block.data(), 1);  // the last partial block
  const bool full = errno == ENOSPC;
  close(fd);
  return full;
}
