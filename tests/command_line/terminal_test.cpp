// The new tools with standard output and standard error on a terminal (a pseudo-terminal here):
// a picture is never poured into it, and a long render shows its frame there, and only there.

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

// 100000 frames of the cube take over a second (more on a loaded machine): the frame is shown
// in one row, rewritten and cleared before the report; into a pipe nothing of it is written.
TEST(ToolTerminal, ALongRenderShowsItsFrameOnATerminalOnly) {
  temp_dir dir;
  dir.write("CUBE.ZM", write_zm_object(*ready_made_object("cube")));
  const std::vector<std::string> args = {"zmrender", "--frames", "100000", "-o", "big.png", "cube"};
  const terminal_run run = run_on_terminal(dir, args);
  EXPECT_EQ(run.status, 0);
  const std::size_t row = run.shown.find("Frame ");
  ASSERT_NE(row, std::string::npos) << run.shown;
  EXPECT_NE(run.shown.find(" of 100000", row), std::string::npos);
  // One row, rewritten, never ended: the report's first line is written over it.
  const std::size_t report = run.shown.find("Verts: 8", row);
  ASSERT_NE(report, std::string::npos);
  EXPECT_EQ(run.shown.find('\n', row), run.shown.find('\n', report));
  EXPECT_NE(run.shown.find("Wrote big.png: 1 frame, 320 x 200"), std::string::npos);

  process_options options;
  options.cwd = dir.path;
  const process_result piped = run_process(
      {program_path("zmrender"), "--frames", "100000", "-o", "piped.png", "cube"}, options);
  EXPECT_EQ(piped.status, 0);
  EXPECT_EQ(piped.out.find("Frame"), std::string::npos) << piped.out;
  EXPECT_EQ(piped.err, "");
}

}  // namespace
