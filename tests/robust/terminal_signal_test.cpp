// WFIX interrupted on a terminal during a sort that never completes on its own (two
// triangles that share no edge, so the passes go on until a key): whether the user types
// Ctrl-C or the process gets SIGINT, SIGTERM or SIGHUP, it dies by that signal, the terminal
// is back in canonical mode with echo, and the file is untouched.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <string>

#include "format/zm.h"
#include "tests/robust/robust_inputs.h"
#include "tests/support/process.h"
#include "tests/support/temp_dir.h"
#include "tests/support/terminal.h"

using namespace zm::format;
using namespace zm::test_support;

namespace {

// WFIX on PAIR in dir as the foreground program of the terminal's session; its pid, or -1.
pid_t start_wfix_on(int master, int slave, const std::string& dir) {
  const std::string wfix = program_path("WFIX");
  const pid_t pid = fork();
  if (pid == 0) {
    setsid();
    ioctl(slave, TIOCSCTTY, 0);
    dup2(slave, 0);
    dup2(slave, 1);
    dup2(slave, 2);
    close(master);
    if (chdir(dir.c_str()) != 0) _exit(126);
    execl(wfix.c_str(), wfix.c_str(), "pair", static_cast<char*>(nullptr));
    _exit(127);
  }
  return pid;
}

struct interruption {
  const char* name;
  int signal;
  bool typed;  // Ctrl-C typed on the terminal rather than a signal sent by kill
};

TEST(TerminalSignal, WfixRestoresTheTerminalWhenInterruptedDuringASort) {
  const std::string object = text_of(write_zm_object(two_triangles_apart()));
  for (const interruption& how :
       {interruption{"Ctrl-C", SIGINT, true}, interruption{"SIGINT", SIGINT, false},
        interruption{"SIGTERM", SIGTERM, false}, interruption{"SIGHUP", SIGHUP, false}}) {
    temp_dir dir;
    dir.write("PAIR.ZM", object);
    int master = -1, slave = -1;
    ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
    termios before;
    ASSERT_EQ(tcgetattr(slave, &before), 0);
    ASSERT_TRUE((before.c_lflag & ICANON) && (before.c_lflag & ECHO));

    const pid_t pid = start_wfix_on(master, slave, dir.path);
    ASSERT_GE(pid, 0);
    std::string shown;
    EXPECT_TRUE(read_until(master, shown, "1/2 Sorted", 20000)) << how.name << shown;
    termios during;
    ASSERT_EQ(tcgetattr(slave, &during), 0);
    EXPECT_FALSE(during.c_lflag & (ICANON | ECHO)) << how.name << ": keys are not watched";
    usleep(200 * 1000);  // well into the repeating passes
    if (how.typed) {
      ASSERT_EQ(write(master, "\x03", 1), 1);
    } else {
      kill(pid, how.signal);
    }
    int status = 0;
    for (int waited = 0; waitpid(pid, &status, WNOHANG) == 0; ++waited) {
      if (waited == 2000) {  // 20 s: the signal did not end it
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        ADD_FAILURE() << how.name << ": WFIX did not stop";
        break;
      }
      read_until(master, shown, "\x01never", 10);
    }
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == how.signal)
        << how.name << ": status " << status;
    termios after;
    ASSERT_EQ(tcgetattr(slave, &after), 0);
    EXPECT_TRUE(after.c_lflag & ICANON) << how.name;
    EXPECT_TRUE(after.c_lflag & ECHO) << how.name;
    EXPECT_EQ(dir.read("PAIR.ZM"), object) << how.name;
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"PAIR.ZM"}) << how.name;
    close(master);
    close(slave);
  }
}

// The same sort ended by a key: the faces it never reached are counted once, after the sort.
TEST(TerminalSignal, WfixCountsTheUnreachedFacesOnceAfterAKey) {
  temp_dir dir;
  dir.write("PAIR.ZM", text_of(write_zm_object(two_triangles_apart())));
  int master = -1, slave = -1;
  ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
  const pid_t pid = start_wfix_on(master, slave, dir.path);
  ASSERT_GE(pid, 0);
  std::string shown;
  EXPECT_TRUE(read_until(master, shown, "1/2 Sorted", 20000)) << shown;
  const std::size_t sorting = shown.size();
  ASSERT_EQ(write(master, "k", 1), 1);
  const std::string warning = "1 of 2 faces was not reached over shared edges";
  EXPECT_TRUE(read_until(master, shown, "keeps its winding.", 20000)) << shown;
  int status = 0;
  waitpid(pid, &status, 0);
  read_until(master, shown, "\x01never", 100);  // whatever followed
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  const std::size_t at = shown.find(warning);
  EXPECT_NE(at, std::string::npos) << shown;
  EXPECT_GE(at, sorting) << "before the sort ended";
  EXPECT_EQ(shown.find(warning, at + 1), std::string::npos) << "more than once";
  close(master);
  close(slave);
}

}  // namespace
