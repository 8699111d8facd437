#pragma once
// zminfo's command line, on the tools' shared parser (tools/command_line):
//   zminfo [--json] [-o FILE|-] INPUT...

#include <string>
#include <vector>

namespace zm::tools::zminfo {

struct info_options {
  std::vector<std::string> input_names;  // as typed; a name without "." gets ".ZM"
  bool json = false;
  std::string output_name = "-";  // "-": standard output
};

// Parses the arguments into options. --help and --version end the program with status 0, a
// mistake with one line and status 1.
void parse_info_options(int argc, char** argv, info_options& options);

}  // namespace zm::tools::zminfo
