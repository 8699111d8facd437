#pragma once
// Running the programs as child processes, as a user or a script would.

#include <string>
#include <vector>

namespace zm::test_support {

struct process_result {
  int status = -1;  // exit status, or 128 + the signal number
  std::string out;  // standard output
  std::string err;  // standard error
};

struct process_options {
  std::string cwd;               // working directory; empty for the test's own
  std::string input;             // standard input; /dev/null when empty
  std::vector<std::string> env;  // extra NAME=VALUE entries
  int timeout_seconds = 120;     // the child is killed after this
};

process_result run_process(const std::vector<std::string>& argv,
                           const process_options& options = {});

// The path of a program built into bin/ of the build tree.
std::string program_path(const std::string& name);
// A file under the source tree.
std::string source_path(const std::string& relative);

}  // namespace zm::test_support
