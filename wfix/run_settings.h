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
  std::string refused;  // the first argument that begins with "-" and is neither -oNAME nor -s
  bool refused_input = false;        // the refused argument is the input name
  std::vector<std::string> ignored;  // the arguments read as nothing, named in a warning
  std::string swap_holder;           // an argument other than -s that turned swap mode on
};

// The refusal of an empty output name.
extern const std::string_view EMPTY_OUTPUT_NAME;

// "Windfix  v0.90", 28 blanks, "Tessellarium  8/25/95".
extern const std::string_view BANNER;
// The lines of the usage screen written after the banner.
extern const std::vector<std::string_view> USAGE_LINES;

// A name without any "." gets ".ZM" appended.
std::string with_extension(std::string name);

// The warnings of a run that ignores arguments or swaps because an argument holds "-S"; empty
// when there is nothing to say.
std::string ignored_warning(const run_settings& settings);
std::string swap_warning(const run_settings& settings);

// Fills settings from the arguments (program name not included). Returns false when the
// usage screen is to be written instead: no arguments, or "--help" alone. An input that begins
// with "-", or an option argument that does and is neither "-O" with a name nor "-S" (either
// case), is settings.refused; WFIX ends with not_an_option_line for it.
bool read_run_settings(const std::vector<std::string>& arguments, run_settings& settings);

}  // namespace zm::wfix
