#pragma once
// The whole run of show as library functions, so that a thin main (show with its window, or
// any other program linking a display) only chooses the display.

#include <cstdint>
#include <string>
#include <vector>

#include "format/file_kind.h"
#include "format/zm_file.h"

namespace zm::viewer {

// The data file named by the first argument, by data_file_name (further arguments are
// ignored, and named in a warning). Without an argument prints " Useage: Show <datafile> ",
// with "--help" as the only argument that line and the --fps line, and ends the program with
// status 0. An argument that begins with "-" ends it with not_an_option_line and status 1.
std::string parse_command_line(int argc, char** argv);

// The highest cap of "--fps N <datafile>" (about 35 to 70 shows the spin as a PC of the
// time did).
inline constexpr std::uint32_t MAX_FRAME_RATE_CAP = 1000;

// "--fps N" as the first two arguments: sets cap to N (1 to MAX_FRAME_RATE_CAP) and returns 2,
// the count of arguments it took; otherwise returns 0 with cap 0 (no cap). A first argument
// "--fps" without a whole number in range ends the program with one line saying so and
// status 1.
int parse_frame_rate_cap(int argc, char** argv, std::uint32_t& cap);

// How show --open makes an object of a model of another kind: the importer and the DXF
// converter, which the show program links; without them --open reads ZM objects only.
struct model_opener {
  bool (*made_of)(format::model_kind kind) = nullptr;
  void (*hold_object_of)(format::zm_file& held, const std::string& path,
                         format::model_kind kind) = nullptr;
};

// show's run from the first step to the report: start_program, parse_frame_rate_cap,
// parse_command_line on the arguments after the cap, start-up
// (loading, phong map, display, palette), the frame loop until the display's Escape test is
// true, shutdown and the report. Returns the exit status (0); every failure ends the program
// itself with its line and status (1, or the run-time error number). Call it once, from main:
//   int main(int argc, char** argv) { return run_show(argc, argv); }
// "show [--fps N] --open FILE" opens FILE as named (found ignoring case): a ZM object as show
// reads it, a model that opener makes an object of as zmimport (or FACECONV) would write it.
int run_show(int argc, char** argv, const model_opener& opener = {});

}  // namespace zm::viewer
