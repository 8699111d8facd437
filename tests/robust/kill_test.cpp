// A program killed with SIGKILL while it converts or rewrites a large object, at moments
// spread over its whole run: the target holds either the old file or the complete new one,
// and no other file is left in the directory but, at the very end, the finished new file
// under its hidden name. A new name is there whole or not at all, with nothing beside it.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "format/zm.h"
#include "tests/robust/robust_inputs.h"
#include "tests/support/child.h"
#include "tests/support/process.h"
#include "tests/support/temp_dir.h"

using namespace zm::format;
using namespace zm::test_support;

namespace {

struct killed_run {
  const char* program;
  const char* input;  // empty for a rewrite in place
  std::string input_bytes;
  std::vector<std::string> argv;
  const char* target;
  bool fresh = false;  // no target before the run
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
      {"TRICONV",
       "BIG.ASC",
       as_asc(strip),
       {program_path("TRICONV"), "big", "out"},
       "OUT.ZM",
       true},
  };
  for (const killed_run& run : runs) {
    temp_dir dir;
    auto prepare = [&] {
      if (*run.input) dir.write(run.input, run.input_bytes);
      if (run.fresh)
        ::unlink(dir.file(run.target).c_str());
      else
        dir.write(run.target, *run.input ? old_bytes : run.input_bytes);
    };
    const std::string old_target = run.fresh    ? "(no file)"
                                   : *run.input ? old_bytes
                                                : run.input_bytes;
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
    // Step 0 kills at once, so that at least one kill lands before the end however slow or
    // fast this run is beside the measured one.
    for (int step = 0; step <= 12; ++step) {
      prepare();
      const pid_t pid = start_child(run.argv, dir.path);
      usleep(static_cast<useconds_t>(run_seconds * 1e6 * step / 12));
      kill(pid, SIGKILL);
      const int status = wait_child(pid);
      const std::string now = dir.exists(run.target) ? dir.read(run.target) : "(no file)";
      EXPECT_TRUE(now == old_target || now == new_target)
          << run.program << ", killed at step " << step << ": " << now.size() << " bytes";
      (now == old_target ? old_seen : new_seen) += 1;
      // A kill between the link that names the finished anonymous file and the rename over
      // the target (two system calls; nothing can close that gap) leaves the hidden name
      // holding the whole new file beside the old target. A new name is linked straight to
      // the file, so nothing is left beside it. Anything else is a fault.
      std::vector<std::string> left = dir.entries();
      const std::string hidden = std::string(".") + run.target + ".";
      for (auto it = left.begin(); it != left.end();) {
        const bool complete_copy = !run.fresh && it->rfind(hidden, 0) == 0 && it->size() > 4 &&
                                   it->compare(it->size() - 4, 4, ".tmp") == 0 &&
                                   now == old_target && dir.read(*it) == new_target;
        if (complete_copy) {
          ::unlink(dir.file(*it).c_str());
          it = left.erase(it);
        } else {
          ++it;
        }
      }
      if (run.fresh && !dir.exists(run.target)) left.push_back(run.target);
      std::sort(left.begin(), left.end());
      EXPECT_EQ(left, names) << run.program << ", step " << step;
      EXPECT_TRUE((WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) ||
                  (WIFEXITED(status) && WEXITSTATUS(status) == 0));
      if (*run.input) {
        EXPECT_EQ(dir.read(run.input), run.input_bytes);
      }
    }
    EXPECT_GT(old_seen, 0) << run.program << ": no kill landed before the end of the run";
  }
}

// A file-size limit stops the program inside its write of the output: by SIGXFSZ, which
// kills it there, or, with that signal ignored, by a write that fails. Either way the old
// target is whole and nothing else is left; the failed write gives run-time error 101.
TEST(Killed, StoppedInsideTheWriteOfALargeOutput) {
  const zm_object strip = long_strip(MAX_COUNT);
  const std::string strip_bytes = text_of(write_zm_object(strip));
  const std::string old_bytes = text_of(write_zm_object(octahedron(zm_layouts()[0])));
  struct write_case {
    const char* program;
    std::vector<std::string> argv;
    const char* site;
  };
  const write_case cases[] = {
      {"TRICONV", {program_path("TRICONV"), "big", "out.zm"}, "0003:0152"},
      {"WFIX", {program_path("WFIX"), "out.zm"}, "0041:01B4"},
  };
  for (const write_case& c : cases) {
    for (bool ignored : {false, true}) {
      temp_dir dir;
      dir.write("BIG.ASC", as_asc(strip));
      const std::string old_target = std::string(c.program) == "WFIX" ? strip_bytes : old_bytes;
      dir.write("OUT.ZM", old_target);
      const std::string where = std::string(c.program) + (ignored ? ", EFBIG" : ", SIGXFSZ");
      if (!ignored) {
        child_limits limits;
        limits.file_size = 64 * 1024;  // far below the 589813 bytes of the output
        const int status = wait_child(start_child(c.argv, dir.path, limits));
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << where << status;
      } else {
        // The same limit set by a shell that ignores the signal, to see the error line.
        const std::string command = "ulimit -f 64 && trap '' XFSZ && exec '" + c.argv[0] + "'" +
                                    (c.argv.size() > 1 ? " " + c.argv[1] : "") +
                                    (c.argv.size() > 2 ? " " + c.argv[2] : "");
        process_options in_dir;
        in_dir.cwd = dir.path;
        const process_result r = run_process({"/bin/sh", "-c", command}, in_dir);
        EXPECT_EQ(r.status, 101) << where << r.err;
        EXPECT_EQ(r.err,
                  "Runtime error 101 at " + std::string(c.site) + ".\nOUT.ZM: File too large\n")
            << where;
      }
      EXPECT_TRUE(dir.read("OUT.ZM") == old_target) << where;
      EXPECT_EQ(dir.entries(), (std::vector<std::string>{"BIG.ASC", "OUT.ZM"})) << where;
    }
  }
}

}  // namespace
