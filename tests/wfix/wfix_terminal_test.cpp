// WFIX on a terminal (a pseudo-terminal here): an object that can never be sorted completely
// keeps its passes going, and its spinner turning, until a key is pressed; the key stops the
// sort and stays pending, so the next program on the terminal reads it.

#include <gtest/gtest.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <set>

#include "tests/support/process.h"
#include "tests/support/temp_dir.h"
#include "tests/support/terminal.h"
#include "tests/wfix/reference/generated_objects.h"
#include "tests/wfix/sort_test_support.h"

using namespace zm::common;
using namespace zm::format;
using namespace zm::wfix;
using namespace zm::test_support;

namespace {

TEST(WfixTerminal, KeyStopsTheRepeatingPassesAndStaysPending) {
  temp_dir dir;
  // Sixteen faces the seed reaches, so every pass ends on the same spinner character, and a
  // part out of its reach.
  wfix_object object = reversed_strip(8);
  append_part(object, torus_object(4, 3, 50, 20));
  std::vector<unsigned char> bytes = object_record_bytes(object);
  dir.write("STUCK.ZM", bytes);

  int master = -1;
  pid_t pid = forkpty(&master, nullptr, nullptr, nullptr);
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    if (chdir(dir.path.c_str()) != 0) _exit(126);
    // After WFIX, the shell reads one line: the key pressed during the sort.
    std::string script(1, '\'');
    script.append(program_path("WFIX")).append("' stuck; read line; echo \"after:$line\"");
    execl("/bin/sh", "sh", "-c", script.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  std::string shown;
  EXPECT_TRUE(read_until(master, shown, "16/40 Sorted", 20000));
  // Without a key the passes go on, the row redrawn with the spinner turning, but no faster
  // than the terminal's limit of about 30 rows a second.
  std::string waiting;
  EXPECT_FALSE(read_until(master, waiting, "never shown", 600));
  EXPECT_EQ(waitpid(pid, nullptr, WNOHANG), 0);
  std::set<char> spinners;
  int redraws = 0;
  for (std::size_t at = waiting.find("    16/40 Sorted"); at != std::string::npos;
       at = waiting.find("    16/40 Sorted", at + 1)) {
    ++redraws;
    if (at > 0) spinners.insert(waiting[at - 1]);
  }
  EXPECT_GE(spinners.size(), 2u) << waiting;
  EXPECT_LE(redraws, 30) << waiting;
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
  std::vector<unsigned char> expected =
      object_record_bytes(run_sort(literal_sort_faces, object).object);
  EXPECT_EQ(dir.read("STUCK.ZM"), std::string(expected.begin(), expected.end()));
}

}  // namespace
