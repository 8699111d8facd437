#pragma once
// The zmexport command line: [-o OUT.obj] INPUT.ZM

#include <string>
#include <vector>

inline constexpr const char* EXPORT_USAGE = "Usage: zmexport  [-o <outfile.obj>] <infile.ZM>";

struct export_options {
  std::string input_name;
  std::string output_name;  // the input with its extension replaced by .obj unless -o is given
  bool output_given = false;
};

enum class export_parse { run, usage, refused };

// Fills options, or says why not: usage (no arguments, --help) or refused, with problem set to
// the line to show.
export_parse parse_export_options(const std::vector<std::string>& args, export_options& options,
                                  std::string& problem);
