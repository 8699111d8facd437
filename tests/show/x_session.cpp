/*
 * Runs a private Xvfb server and other programs as child processes, and stops them when their
 * owners are destroyed. Each constructor forks: the child sets up its streams and becomes the
 * program, while the parent keeps the pid. Waiting goes through wait_for, which can collect a
 * child's status only once, so background_process stores it and treats a negative status as not
 * ended yet.
 */
#include "tests/show/x_session.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <thread>

namespace {

void set_environment(const std::vector<std::string>& env) {
  for (const std::string& e : env) {
    // Splits at the first equals sign, so A=b=c sets A to b=c; an entry without one removes that
    // variable.
    auto equals = e.find('=');
    if (equals == std::string::npos)
      unsetenv(e.c_str());
    else
      setenv(e.substr(0, equals).c_str(), e.substr(equals + 1).c_str(), 1);
  }
}

[[noreturn]] void exec_program(const std::vector<std::string>& argv) {
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  execvp(args[0], args.data());
  // Reached only when the exec failed. _exit skips the exit handlers and stdio buffers copied from
  // the parent, which exit would run and flush a second time.
  _exit(127);
}

void redirect(int fd, const std::string& path, int flags) {
  int opened = open(path.c_str(), flags, 0644);
  if (opened >= 0) {
    dup2(opened, fd);
    close(opened);
  }
}

// Waits for a child to end, up to the timeout; the status, or -1 while it still runs.
int wait_for(pid_t pid, std::chrono::milliseconds timeout) {
  auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    int wstatus = 0;
    pid_t got = waitpid(pid, &wstatus, WNOHANG);
    if (got == pid) {
      if (WIFEXITED(wstatus)) return WEXITSTATUS(wstatus);
      // A child killed by a signal reports as in a shell: SIGKILL, 9, gives 137.
      return 128 + WTERMSIG(wstatus);
    }
    if (got < 0) return 255;
    // Tested after waitpid, so a timeout of zero still polls once; running() relies on that.
    if (std::chrono::steady_clock::now() >= deadline) return -1;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

// Ends a child: a polite signal first, then a kill.
int stop_child(pid_t pid) {
  kill(pid, SIGTERM);
  int status = wait_for(pid, std::chrono::seconds(5));
  if (status >= 0) return status;
  kill(pid, SIGKILL);
  return wait_for(pid, std::chrono::seconds(5));
}

}  // namespace

bool have_program(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "/usr/bin:/bin";
  std::size_t start = 0;
  while (start <= dirs.size()) {
    std::size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    std::string candidate = dirs.substr(start, end - start) + "/" + name;
    if (access(candidate.c_str(), X_OK) == 0) return true;
    start = end + 1;
  }
  return false;
}

xvfb_server::xvfb_server(const std::string& screen) {
  int ready[2];
  if (pipe(ready) != 0) return;
  pid = fork();
  if (pid == 0) {
    close(ready[0]);
    redirect(0, "/dev/null", O_RDONLY);
    redirect(1, "/dev/null", O_WRONLY);
    redirect(2, "/dev/null", O_WRONLY);
    // The server picks a free display number and writes it to the pipe once it accepts clients.
    exec_program({"Xvfb", "-displayfd", std::to_string(ready[1]), "-screen", "0", screen,
                  "-nolisten", "tcp", "-noreset"});
  }
  // With the parent's write end closed, a server that dies early ends the read below at once
  // instead of using up the whole wait.
  close(ready[1]);
  if (pid < 0) {
    close(ready[0]);
    return;
  }
  std::string number;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  for (;;) {
    // Recomputed for each byte, so the 20 seconds cover the whole number and not each read.
    int left = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                    deadline - std::chrono::steady_clock::now())
                                    .count());
    if (left <= 0) break;
    struct pollfd fd = {ready[0], POLLIN, 0};
    int polled = poll(&fd, 1, left);
    if (polled < 0 && errno == EINTR) continue;
    if (polled <= 0) break;
    char c;
    if (read(ready[0], &c, 1) != 1) break;
    if (c == '\n') break;
    number += c;
  }
  close(ready[0]);
  // 99 and a newline give ":99"; on failure display stays empty, which callers test for.
  if (!number.empty()) display = ":" + number;
}

xvfb_server::~xvfb_server() {
  // After a failed fork pid is -1, and kill would then signal every process it may reach.
  if (pid > 0) stop_child(pid);
}

background_process::background_process(const std::vector<std::string>& argv, const std::string& cwd,
                                       const std::vector<std::string>& env,
                                       const std::string& out_file, const std::string& err_file) {
  pid = fork();
  if (pid == 0) {
    redirect(0, "/dev/null", O_RDONLY);
    redirect(1, out_file, O_WRONLY | O_CREAT | O_TRUNC);
    redirect(2, err_file, O_WRONLY | O_CREAT | O_TRUNC);
    // Comes after the redirections, so relative output paths are taken from the parent's
    // directory, but a relative program path from cwd.
    if (chdir(cwd.c_str()) != 0) _exit(126);
    set_environment(env);
    exec_program(argv);
  }
}

background_process::~background_process() {
  if (running()) status = stop_child(pid);
}

bool background_process::running() {
  // Once a status is stored the child is gone; another waitpid would fail and replace the real
  // status with 255.
  if (pid <= 0 || status >= 0) return false;
  int got = wait_for(pid, std::chrono::milliseconds(0));
  if (got >= 0) status = got;
  return status < 0;
}

bool background_process::wait(int timeout_seconds) {
  // True for a child that has already ended, false for one that never started.
  if (!running()) return status >= 0;
  int got = wait_for(pid, std::chrono::seconds(timeout_seconds));
  if (got >= 0) {
    status = got;
    return true;
  }
  // Too late: the child is stopped here, so status tells how it was ended and the caller gets
  // false.
  status = stop_child(pid);
  return false;
}
