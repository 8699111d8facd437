// WFIX on a terminal (a pseudo-terminal here): an object that can never be sorted completely
// keeps its passes going until a key is pressed; the key stops the sort and stays pending, so
// the next program on the terminal reads it.

#include <gtest/gtest.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>

#include "tests/support/process.h"
#include "tests/support/temp_dir.h"
#include "tests/support/terminal.h"
#include "tests/wfix/sort_test_support.h"

namespace {

TEST(WfixTerminal, KeyStopsTheRepeatingPassesAndStaysPending) {
  temp_dir dir;
  wfix_object pair =
      make_object({{100, 0, 0}, {0, 100, 0}, {0, 0, 100}, {-10, 0, 0}, {0, -10, 0}, {0, 0, -10}},
                  {{0, 1, 2}, {3, 4, 5}}, {{-148, -148, -148}, {1, 2, 3}});
  std::vector<unsigned char> bytes = object_record_bytes(pair);
  dir.write("PAIR.ZM", bytes);

  int master = -1;
  pid_t pid = forkpty(&master, nullptr, nullptr, nullptr);
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    if (chdir(dir.path.c_str()) != 0) _exit(126);
    // After WFIX, the shell reads one line: the key pressed during the sort.
    std::string script(1, '\'');
    script.append(program_path("WFIX")).append("' pair; read line; echo \"after:$line\"");
    execl("/bin/sh", "sh", "-c", script.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  std::string shown;
  EXPECT_TRUE(read_until(master, shown, "1/2 Sorted", 20000));
  // Without a key the passes go on: still running well after the first pass.
  usleep(300 * 1000);
  EXPECT_EQ(waitpid(pid, nullptr, WNOHANG), 0);
  ASSERT_EQ(write(master, "k\n", 2), 2);
  EXPECT_TRUE(read_until(master, shown, "after:k", 20000)) << shown;
  // The shell may still be on its way out after its last line: give it time, then stop it.
  int status = 0;
  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > end) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      break;
    }
    usleep(10 * 1000);
  }
  close(master);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  pair.faces[0] = {2, 1, 0};
  pair.face_normals[0] = {148, 148, 148};
  std::vector<unsigned char> expected = object_record_bytes(pair);
  EXPECT_EQ(dir.read("PAIR.ZM"), std::string(expected.begin(), expected.end()));
}

}  // namespace
