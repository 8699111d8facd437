#pragma once
// The zmexport command line, on the tools' shared parser (tools/command_line):
//   zmexport [-o OUT.obj|-] INPUT[.ZM]

#include <string>

namespace zm::tools::zmexport {

struct export_options {
  // The ZM file as found on disk: the argument upper-cased, with ".ZM" added where its last
  // component has no extension, resolved ignoring case ("models/torus" reads models/TORUS.ZM).
  std::string input_name;
  // -o, or the argument with its extension replaced by .obj; "-" for standard output.
  std::string output_name;
  bool output_given = false;
};

// Parses the arguments into options. --help and --version end the program with status 0, a
// mistake with one line and status 1.
void parse_export_options(int argc, char** argv, export_options& options);

}  // namespace zm::tools::zmexport
