// A tiny tool for the tests: runs out of memory in the way its first argument names, after the
// command line is set up as the tools set it up, reading F.ZM.
#include <cstddef>
#include <new>
#include <string>
#include <vector>

#include "common/runtime_error.h"
#include "tools/command_line/command_line.h"

using namespace zm::common;
using namespace zm::tools::command_line;

int main(int argc, char** argv) {
  start_program();
  CLI::App app{"Runs out of memory.", "memory_probe"};
  tool_setup(app);
  std::string way;
  app.add_option("WAY", way);
  tool_parse(app, argc, argv);
  tool_working_on("F.ZM");
  if (way == "new") {
    std::vector<char> huge;
    huge.reserve(std::size_t{1} << 62);
  }
  if (way == "bad-alloc") throw std::bad_alloc();  // as a library's own allocation would
  end_program(0);
}
