#pragma once
// The zminfo command line: [--json] [-o OUT] FILE...

#include <string>
#include <string_view>
#include <vector>

inline constexpr std::string_view INFO_USAGE[] = {
    "Usage: zminfo  [--json] [-o <outfile>] <infile.ZM>...",
    "  --json     one JSON array for scripts, an object per file (default: lines for people)",
    "  -o NAME    write the report to NAME (default: standard output)",
};

struct info_options {
  std::vector<std::string> input_names;  // as typed; a name without "." gets ".ZM"
  bool json = false;
  std::string output_name;  // empty: standard output
};

enum class info_parse { run, usage, refused };

// Fills options, or says why not: usage (no arguments, -h, --help) or refused, with problem
// set to the line to show.
info_parse parse_info_options(const std::vector<std::string>& args, info_options& options,
                              std::string& problem);
