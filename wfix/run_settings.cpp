#include "wfix/run_settings.h"

#include "common/arguments.h"
#include "common/shown_name.h"
#include "common/text.h"

namespace zm::wfix {

using namespace zm::common;

const std::string_view BANNER = "Windfix  v0.90                            Tessellarium  8/25/95";

const std::vector<std::string_view> USAGE_LINES = {
    "",
    "Usage:",
    "  WFIX  <infile> [-ooutfile] [-s]",
    "  infile : file to read in/modify",
    "    -O   : Specify output filename (no spaces between argument and",
    "           filename). Defaults to <infile>.",
    "    -S   : Swaps the direction of the polygon normals. Sort or Swap, not both",
};

const std::string_view EMPTY_OUTPUT_NAME =
    "The output name after -O is empty: join it to the option, as -oNAME (no space).";

namespace {

// One option argument: "-O" anywhere sets the output name to the argument without its first
// two characters, whatever they are; "-S" anywhere, independently, turns on swap mode.
// An argument with neither is ignored. Returns whether "-S" was given as itself.
bool examine_option(const std::string& argument, run_settings& settings) {
  std::string upper = upper_string(argument);
  const bool output = contains(upper, "-O");
  const bool swap = contains(upper, "-S");
  if (output) {
    settings.output_name = with_extension(upper.substr(2));
    settings.output_typed = argument.substr(2);
    settings.output_name_empty = argument.size() == 2;
  }
  if (swap) {
    settings.swap_mode = true;
    if (upper != "-S" && settings.swap_holder.empty()) settings.swap_holder = argument;
  }
  if (!output && !swap) settings.ignored.push_back(argument);
  return upper == "-S";
}

// The forms of WFIX's own options: "-O" with the name joined to it, and "-S" alone.
bool own_option(const std::string& argument) {
  const std::string upper = upper_string(argument);
  return upper.starts_with("-O") || upper == "-S";
}

}  // namespace

std::string with_extension(std::string name) {
  if (!contains(name, ".")) name += ".ZM";
  return name;
}

bool read_run_settings(const std::vector<std::string>& arguments, run_settings& settings) {
  settings = run_settings{};
  if (arguments.empty()) return false;
  if (arguments.size() == 1 && arguments[0] == "--help") return false;
  settings.input_name = with_extension(upper_string(arguments[0]));
  settings.input_typed = arguments[0];
  settings.output_name = settings.input_name;
  settings.output_typed = settings.input_typed;
  if (looks_like_option(arguments[0])) {
    settings.refused = arguments[0];
    settings.refused_input = true;
  }
  for (std::size_t i = 1; i < arguments.size(); ++i)
    if (settings.refused.empty() && looks_like_option(arguments[i]) && !own_option(arguments[i]))
      settings.refused = arguments[i];
  if (arguments.size() == 2 || arguments.size() == 3) {
    bool swap_given = false;
    for (std::size_t i = 1; i < arguments.size(); ++i)
      swap_given = examine_option(arguments[i], settings) || swap_given;
    if (swap_given) settings.swap_holder.clear();
  } else {
    settings.ignored.assign(arguments.begin() + 1, arguments.end());
  }
  return true;
}

std::string ignored_warning(const run_settings& settings) {
  if (settings.ignored.empty()) return "";
  // Two or three arguments leave at most two ignored, four or more leave three or more.
  const bool options_read = settings.ignored.size() < 3;
  return ignored_line(settings.ignored,
                      options_read ? "neither -oNAME nor -s"
                                   : "with four or more arguments WFIX reads the first only");
}

std::string swap_warning(const run_settings& settings) {
  if (settings.swap_holder.empty()) return "";
  std::string line =
      shown_name(settings.swap_holder) +
      " holds -s, so WFIX swaps the normals instead of sorting (the original's rule)";
  if (contains(upper_string(settings.swap_holder), "-O"))
    line += "; name the output otherwise to sort";
  return line;
}

}  // namespace zm::wfix
