/*
 * Runs a child to its end while feeding its standard input and collecting its two outputs through
 * pipes. One poll loop serves the three pipes together, so a child that fills one of them does not
 * block against a parent busy with another. The loop ends when both outputs are closed or the
 * deadline passes, and then the child is reaped and its status translated.
 */
#include "tests/support/process.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>

using namespace zm::test_support;

extern char** environ;

namespace zm::test_support {

std::string program_path(const std::string& name) { return std::string(ZM_BIN_DIR) + "/" + name; }

std::string source_path(const std::string& relative) {
  return std::string(ZM_SOURCE_DIR) + "/" + relative;
}

// argv[0] must be a path, since execv does not search PATH; a relative one is resolved after the
// change to options.cwd. When the pipes cannot be made, the result keeps its status of -1.
process_result run_process(const std::vector<std::string>& argv, const process_options& options) {
  process_result result;
  int in_pipe[2], out_pipe[2], err_pipe[2];
  if (pipe(in_pipe) != 0 || pipe(out_pipe) != 0 || pipe(err_pipe) != 0) return result;
  pid_t pid = fork();
  if (pid == 0) {
    if (!options.input.empty()) {
      dup2(in_pipe[0], 0);
    } else {
      int null_fd = open("/dev/null", O_RDONLY);
      dup2(null_fd, 0);
    }
    dup2(out_pipe[1], 1);
    dup2(err_pipe[1], 2);
    // A copy of the write end of in_pipe left open in the child would keep it from seeing the end
    // of its own input.
    for (int fd : {in_pipe[0], in_pipe[1], out_pipe[0], out_pipe[1], err_pipe[0], err_pipe[1]})
      close(fd);
    if (!options.cwd.empty() && chdir(options.cwd.c_str()) != 0) _exit(126);
    for (const std::string& e : options.env) putenv(const_cast<char*>(e.c_str()));
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execv(args[0], args.data());
    _exit(127);
  }
  // The parent gives up the child's ends. With a write end of an output pipe still open here, read
  // would not return 0 after the child's exit and the loop would run to the deadline.
  close(in_pipe[0]);
  close(out_pipe[1]);
  close(err_pipe[1]);
  std::string_view pending = options.input;
  if (pending.empty()) {
    close(in_pipe[1]);
    in_pipe[1] = -1;
  } else {
    // Input larger than the free space in the pipe would otherwise block in write, while the child
    // may be waiting for its output to be read.
    fcntl(in_pipe[1], F_SETFL, O_NONBLOCK);
  }
  // A child that exits without reading its input then makes write fail with EPIPE instead of
  // ending the test process. The setting stays in force after the return.
  signal(SIGPIPE, SIG_IGN);
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(options.timeout_seconds);
  bool out_open = true, err_open = true;
  char buffer[65536];
  while (out_open || err_open) {
    struct pollfd fds[3];
    int n = 0;
    int out_i = -1, err_i = -1, in_i = -1;
    if (out_open) {
      fds[n] = {out_pipe[0], POLLIN, 0};
      out_i = n++;
    }
    if (err_open) {
      fds[n] = {err_pipe[0], POLLIN, 0};
      err_i = n++;
    }
    if (in_pipe[1] >= 0) {
      fds[n] = {in_pipe[1], POLLOUT, 0};
      in_i = n++;
    }
    int left = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                    deadline - std::chrono::steady_clock::now())
                                    .count());
    if (left <= 0) {
      kill(pid, SIGKILL);
      break;
    }
    // An interrupted poll falls through with the revents still 0 from the set-up above, so nothing
    // is read or written in that round.
    if (poll(fds, static_cast<nfds_t>(n), left) < 0 && errno != EINTR) break;
    auto drain = [&](int i, int fd, std::string& into, bool& open) {
      // POLLHUP can come with data still in the pipe, so the end is taken from read returning 0,
      // not from the flag.
      if (i < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) return;
      ssize_t got = read(fd, buffer, sizeof buffer);
      if (got > 0)
        into.append(buffer, static_cast<std::size_t>(got));
      else if (got == 0 || errno != EINTR)
        open = false;
    };
    drain(out_i, out_pipe[0], result.out, out_open);
    drain(err_i, err_pipe[0], result.err, err_open);
    if (in_i >= 0 && (fds[in_i].revents & (POLLOUT | POLLERR | POLLHUP))) {
      ssize_t put = write(in_pipe[1], pending.data(), pending.size());
      if (put > 0) pending.remove_prefix(static_cast<std::size_t>(put));
      // Closing after the last byte is what gives the child its end of file.
      if (put < 0 || pending.empty()) {
        close(in_pipe[1]);
        in_pipe[1] = -1;
      }
    }
  }
  if (in_pipe[1] >= 0) close(in_pipe[1]);
  close(out_pipe[0]);
  close(err_pipe[0]);
  int wstatus = 0;
  waitpid(pid, &wstatus, 0);
  // A child killed at the deadline gives 128 + 9 = 137.
  if (WIFEXITED(wstatus))
    result.status = WEXITSTATUS(wstatus);
  else if (WIFSIGNALED(wstatus))
    result.status = 128 + WTERMSIG(wstatus);
  return result;
}

}  // namespace zm::test_support
