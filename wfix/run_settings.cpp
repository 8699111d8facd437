#include "wfix/run_settings.h"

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
void examine_option(const std::string& argument, run_settings& settings) {
  std::string upper = upper_string(argument);
  if (contains(upper, "-O")) {
    settings.output_name = with_extension(upper.substr(2));
    settings.output_typed = argument.substr(2);
    settings.output_name_empty = argument.size() == 2;
  }
  if (contains(upper, "-S")) settings.swap_mode = true;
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
  if (arguments.size() == 2 || arguments.size() == 3) {
    for (std::size_t i = 1; i < arguments.size(); ++i) examine_option(arguments[i], settings);
  }
  return true;
}

}  // namespace zm::wfix
