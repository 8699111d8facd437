#pragma once
// A small tmpfs for a test that needs a full or read-only disk. The test process first moves
// into a mount namespace of its own, so the mount is seen only by it and the programs it
// starts, and disappears with it even if the test dies. Needs root; available() says whether
// mounting works here (the test skips otherwise).

#include <string>

struct scratch_mount {
  std::string path;
  bool mounted = false;

  // Mounts a tmpfs of size_kb kilobytes at path (an existing, empty directory).
  scratch_mount(const std::string& path, int size_kb);
  ~scratch_mount();
  scratch_mount(const scratch_mount&) = delete;
  scratch_mount& operator=(const scratch_mount&) = delete;

  bool remount_read_only();
  // Writes a file that takes all the room left.
  bool fill(const std::string& name);
};
