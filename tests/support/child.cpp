/*
 * Forks and replaces the child with the given program, handing the caller its pid so that it can
 * send signals before collecting the child with wait_child. Set-up failures appear as exit status
 * 126 and a failed execv as 127.
 */
#include "tests/support/child.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace zm::test_support {

pid_t start_child(const std::vector<std::string>& argv, const std::string& cwd,
                  const child_limits& limits) {
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    const int null = open("/dev/null", O_RDWR);
    dup2(null, 0);
    dup2(null, 1);
    dup2(null, 2);
    if (chdir(cwd.c_str()) != 0) _exit(126);
    if (limits.file_size >= 0) {
      const rlimit size{static_cast<rlim_t>(limits.file_size),
                        static_cast<rlim_t>(limits.file_size)};
      if (setrlimit(RLIMIT_FSIZE, &size) != 0) _exit(126);
    }
    // An ignored signal stays ignored across execv, so the default action is put back; otherwise a
    // write past the limit would fail with an error instead of ending the child.
    signal(SIGXFSZ, SIG_DFL);
    execv(args[0], args.data());
    _exit(127);
  }
  return pid;
}

int wait_child(pid_t pid) {
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
  }
  return status;
}

}  // namespace zm::test_support
