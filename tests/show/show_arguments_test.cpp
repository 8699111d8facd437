// show's command line as a user types it: what it refuses, names as ignored, and --help. None of
// these cases gets as far as a window.

#include <gtest/gtest.h>

#include "tests/support/process.h"
#include "tests/support/temp_dir.h"

using namespace zm::test_support;

namespace {

const std::string USAGE = " Useage: Show <datafile> \n";
const std::string NOT_READ = "Error reading data file\n";

TEST(ShowArguments, RefusedIgnoredAndHelp) {
  // Also searched for in err_start below, to tell refusals from other failures.
  const std::string refused = " is not an option of show here: see show --help";
  struct argument_case {
    std::vector<std::string> arguments;
    int status;
    std::string out;
    std::string err_start;  // standard error begins with it
  };
  // Each case runs in an empty directory, so nosuch and ./-x name no file and end in NOT_READ. The
  // hint about ./ is expected where the data file would stand, as in --fps 30 -x, but not once a
  // file name has come before, as in nosuch -y.
  const argument_case cases[] = {
      {{}, 0, USAGE, ""},
      {{"--help"},
       0,
       USAGE + " --fps N before <datafile>: at most N frames a second (1 to 1000)\n" +
           " --open FILE instead of <datafile>: FILE as named, any model zmimport reads or a DXF "
           "drawing made into its object as zmimport or FACECONV would\n" +
           " Keys: Escape ends the spin, Space pauses and resumes it, S saves the picture, F11 "
           "fills "
           "the screen\n",
       ""},
      {{"-x"}, 1, "", "-x" + refused + " (a file named -x is ./-x)\n"},
      {{"--open"}, 1, "", "--open needs the file to open\n"},
      {{"--fps", "30", "--open"}, 1, "", "--open needs the file to open\n"},
      {{"--open", "nosuch.obj", "y"}, 1, "", "Ignored: y (show opens one file)\n" + NOT_READ},
      {{"--help", "x"}, 1, "", "--help" + refused + " (a file named --help is ./--help)\n"},
      {{"--fps", "30", "-x"}, 1, "", "-x" + refused + " (a file named -x is ./-x)\n"},
      {{"nosuch", "-y"}, 1, "", "-y" + refused + "\n"},
      {{"nosuch", "--fps", "30"}, 1, "", "--fps" + refused + "\n"},
      {{"nosuch", "y", "z"}, 1, "", "Ignored: y z (show reads the data file only)\n" + NOT_READ},
      {{"--fps", "30", "nosuch"}, 1, "", NOT_READ},
      {{"./-x"}, 1, "", NOT_READ},
  };
  for (const argument_case& c : cases) {
    // back() needs a non-empty list, and the first case has no arguments.
    SCOPED_TRACE(c.arguments.empty() ? "" : c.arguments.back());
    temp_dir dir;
    std::vector<std::string> argv = {program_path("show")};
    argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
    process_options options;
    options.cwd = dir.path;
    options.timeout_seconds = 60;
    const process_result r = run_process(argv, options);
    EXPECT_EQ(r.status, c.status);
    // For other failures, such as nosuch alone, out is not compared.
    if (c.status == 0 || c.err_start.find(refused) != std::string::npos) {
      EXPECT_EQ(r.out, c.out);  // the refusal comes before the loading lines
    }
    // Only the start is compared, so more text may follow; substr stops at the end of a shorter
    // r.err, which then fails the comparison.
    EXPECT_EQ(r.err.substr(0, c.err_start.size()), c.err_start);
    // An empty start matches any text, so the cases that expect silence need the whole of r.err
    // compared.
    if (c.err_start.empty()) {
      EXPECT_EQ(r.err, "");
    }
    // No case may leave a file behind, whether it ends in help, a refusal or a failed read.
    EXPECT_TRUE(dir.entries().empty());
  }
}

}  // namespace
