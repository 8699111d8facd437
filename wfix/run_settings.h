#pragma once
// The command line of WFIX: the input name, then in either order "-O" with the output name
// joined to it and "-S" for swap mode, letters in either case.

#include <string>
#include <string_view>
#include <vector>

namespace zm::wfix {

struct run_settings {
  std::string input_name;   // upper-cased, after the extension rule
  std::string input_typed;  // as the user typed it, to pick among names differing in case
  std::string output_name;
  std::string output_typed;
  bool swap_mode = false;
  bool output_name_empty = false;  // "-O" with nothing joined to it: refused before any file
};

// The refusal of an empty output name.
extern const std::string_view EMPTY_OUTPUT_NAME;

// "Windfix  v0.90", 28 blanks, "Tessellarium  8/25/95".
extern const std::string_view BANNER;
// The lines of the usage screen written after the banner.
extern const std::vector<std::string_view> USAGE_LINES;

// A name without any "." gets ".ZM" appended.
std::string with_extension(std::string name);

// Fills settings from the arguments (program name not included). Returns false when the
// usage screen is to be written instead: no arguments, or "--help" alone.
bool read_run_settings(const std::vector<std::string>& arguments, run_settings& settings);

}  // namespace zm::wfix
