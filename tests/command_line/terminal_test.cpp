// The new tools with standard output and standard error on a terminal (a pseudo-terminal here):
// a picture is never poured into it.

#include <gtest/gtest.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "format/shape_objects.h"
#include "format/zm.h"
#include "tests/support/process.h"
#include "tests/support/temp_dir.h"
#include "tests/support/terminal.h"

using namespace zm::format;
using namespace zm::test_support;

namespace {

struct terminal_run {
  int status = -1;
  std::string shown;  // all the terminal showed
};

// Runs the program with its arguments in dir, every stream on one pseudo-terminal, to its end.
terminal_run run_on_terminal(const temp_dir& dir, std::vector<std::string> args) {
  args[0] = program_path(args[0]);
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  terminal_run run;
  int master = -1;
  const pid_t pid = forkpty(&master, nullptr, nullptr, nullptr);
  if (pid < 0) return run;
  if (pid == 0) {
    if (chdir(dir.path.c_str()) != 0) _exit(126);
    execv(argv[0], argv.data());
    _exit(127);
  }
  read_until(master, run.shown, "never shown", 60000);  // ends when the terminal closes
  int status = 0;
  waitpid(pid, &status, 0);
  close(master);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return run;
}

TEST(ToolTerminal, PicturesAreNotWrittenToATerminal) {
  temp_dir dir;
  dir.write("CUBE.ZM", write_zm_object(*ready_made_object("cube")));
  const std::string refusal =
      "zmrender: standard output: a terminal, which shows no picture: redirect it (> FILE) or "
      "give -o FILE\r\n";
  const std::vector<std::string> refused[] = {
      {"zmrender", "-o", "-", "cube"},
      {"zmrender", "--format=gif", "--frames=2", "--output=-", "cube"},
  };
  for (const std::vector<std::string>& args : refused) {
    SCOPED_TRACE(args[1]);
    const terminal_run run = run_on_terminal(dir, args);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.shown, refusal);
  }
  // Text is welcome there.
  const terminal_run text = run_on_terminal(dir, {"zmexport", "-o", "-", "cube"});
  EXPECT_EQ(text.status, 0);
  EXPECT_NE(text.shown.find("# zmexport: CUBE.ZM"), std::string::npos) << text.shown;
  EXPECT_EQ(dir.entries(), std::vector<std::string>{"CUBE.ZM"});
}

}  // namespace
