#pragma once
// The converters' shared front end: banner, usage and the names of the files to read and
// write, derived from the command line.

#include <string>
#include <string_view>
#include <vector>

#include "common/files.h"
#include "format/mesh.h"
#include "format/missing_input.h"

namespace zm::convert {

using namespace zm::common;
using namespace zm::format;

struct converter_program {
  std::string_view banner;
  std::string_view usage;
  std::string_view input_extension;
  std::string_view open_failure;  // the line when the input cannot be opened
  std::string_view name;
  input_name_rule input_rule;  // for the lines after it
};

inline constexpr converter_program FACECONV_PROGRAM{
    "DXF -> ZM  v0.90                 Tessellarium 8/25/95",
    "Usage: FACECONV  <infile[.DXF]> [<outfile>]",
    ".DXF",
    "Counld not open DXF file.",
    "FACECONV",
    FACECONV_INPUT_RULE};
inline constexpr converter_program TRICONV_PROGRAM{
    "ASC -> ZM  v0.90                 Tessellarium 8/25/95",
    "Usage: TRICONV  <infile[.ASC]> [<outfile>]",
    ".ASC",
    "Counld not open ASC file.",
    "TRICONV",
    TRICONV_INPUT_RULE};

struct converter_names {
  std::string input_name;   // upper case, always holds the input extension
  std::string output_name;  // upper case
  // The arguments in the user's own spelling (the derived output name: the first argument cut
  // back to its last dot), hints for choosing among names that differ only in case.
  std::string input_typed;
  std::string output_typed;
};

// The names that the arguments (program name not counted) give; needs at least one argument.
converter_names derive_names(const std::vector<std::string>& arguments,
                             std::string_view input_extension);

// Prints the banner; with no argument, or "--help" alone, prints the usage line and ends the
// program with status 0; an argument that begins with "-" (every one is a name or ignored) and
// an empty output name are refused (one line, status 1) before any file is touched; the
// arguments ignored (the second and later, of three or more) are named in a warning; otherwise
// returns the derived names.
converter_names parse_arguments(const std::vector<std::string>& arguments,
                                const converter_program& program);

// Opens the input file for reading; where it cannot be opened prints the program's
// open_failure line, then the lines of missing_input_lines, and ends the program with status 1.
input_file open_converter_input(const converter_names& names, const converter_program& program);

// The warnings about a converted mesh once it is written (standard error), never after a
// refusal or a run-time error: no faces at all from a drawing, faces whose distinct corners
// fall on one point when rounded to whole units (collapsed of them, as write_object_file
// counts them). source is the input as found on disk.
void warn_about_mesh(const converter_mesh& mesh, std::size_t collapsed,
                     const converter_program& program, const std::string& source);

}  // namespace zm::convert
