// A program killed with SIGKILL while it converts or rewrites a large object, at moments
// spread over its whole run: the target holds either the old file or the complete new one,
// and no other file is left in the directory.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

#include "format/zm.h"
#include "tests/robust/child.h"
#include "tests/robust/robust_inputs.h"
#include "tests/support/process.h"
#include "tests/support/temp_dir.h"

namespace {

struct killed_run {
  const char* program;
  const char* input;  // empty for a rewrite in place
  std::string input_bytes;
  std::vector<std::string> argv;
  const char* target;
};

double seconds_since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

TEST(Killed, TheTargetIsOldOrNewAndNothingElseIsLeft) {
  const zm_object strip = long_strip(MAX_COUNT);
  const std::string old_bytes = text_of(write_zm_object(octahedron(zm_layouts()[0])));
  const killed_run runs[] = {
      {"TRICONV", "BIG.ASC", as_asc(strip), {program_path("TRICONV"), "big", "out"}, "OUT.ZM"},
      {"WFIX", "", text_of(write_zm_object(strip)), {program_path("WFIX"), "out.zm"}, "OUT.ZM"},
  };
  for (const killed_run& run : runs) {
    temp_dir dir;
    auto prepare = [&] {
      if (*run.input) dir.write(run.input, run.input_bytes);
      dir.write(run.target, *run.input ? old_bytes : run.input_bytes);
    };
    const std::string old_target = *run.input ? old_bytes : run.input_bytes;
    prepare();
    process_options in_dir;
    in_dir.cwd = dir.path;
    const auto start = std::chrono::steady_clock::now();
    const process_result whole = run_process(run.argv, in_dir);
    const double run_seconds = seconds_since(start);
    ASSERT_EQ(whole.status, 0) << run.program << whole.err;
    const std::string new_target = dir.read(run.target);
    ASSERT_NE(new_target, old_target);
    const std::vector<std::string> names = dir.entries();

    int old_seen = 0, new_seen = 0;
    for (int step = 1; step <= 12; ++step) {
      prepare();
      const pid_t pid = start_child(run.argv, dir.path);
      usleep(static_cast<useconds_t>(run_seconds * 1e6 * step / 12));
      kill(pid, SIGKILL);
      const int status = wait_child(pid);
      const std::string now = dir.read(run.target);
      EXPECT_TRUE(now == old_target || now == new_target)
          << run.program << ", killed at step " << step << ": " << now.size() << " bytes";
      (now == old_target ? old_seen : new_seen) += 1;
      EXPECT_EQ(dir.entries(), names) << run.program << ", step " << step;
      EXPECT_TRUE((WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) ||
                  (WIFEXITED(status) && WEXITSTATUS(status) == 0));
      if (*run.input) {
        EXPECT_EQ(dir.read(run.input), run.input_bytes);
      }
    }
    EXPECT_GT(old_seen, 0) << run.program << ": no kill landed before the end of the run";
  }
}

}  // namespace
