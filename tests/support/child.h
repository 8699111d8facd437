#pragma once
// A program started in the background, for tests that stop it from outside.

#include <sys/types.h>

#include <string>
#include <vector>

namespace zm::test_support {

struct child_limits {
  long file_size = -1;  // RLIMIT_FSIZE in bytes (a write past it raises SIGXFSZ); -1: as it is
};

// Starts argv in cwd with standard input, output and error on /dev/null.
pid_t start_child(const std::vector<std::string>& argv, const std::string& cwd,
                  const child_limits& limits = {});

// Waits for the child; the raw status as waitpid gives it.
int wait_child(pid_t pid);

}  // namespace zm::test_support
