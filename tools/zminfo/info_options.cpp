/*
 * Binds each command line argument of zminfo to a field of info_options and leaves the parsing to
 * the shared tool parser.
 */
#include "tools/zminfo/info_options.h"

#include "tools/command_line/command_line.h"

namespace zm::tools::zminfo {

using namespace zm::tools::command_line;

void parse_info_options(int argc, char** argv, info_options& options) {
  // Fields whose options are not given keep these defaults, whatever the caller's struct held
  // before.
  options = info_options{};
  tool_parse_options(
      argc, argv,
      "Tells what a ZM object holds and how sound its surface is: closed, wound one "
      "way, outward, in how many parts, and how much of it WFIX will reach.",
      "zminfo", [&](CLI::App& app) {
        app.add_flag("--json", options.json,
                     "one JSON array for scripts, an object per file (default: lines for people)");
        tool_add_output(app, options.output_name,
                        "the file to write the report to (default: - for standard output)");
        // The field is a vector, so one or more names are accepted.
        app.add_option("INPUT", options.input_names,
                       "the ZM objects (.ZM is added where the name has no extension)")
            ->required();
      });
}

}  // namespace zm::tools::zminfo
