#include "viewer/show_program.h"

#include <charconv>
#include <string_view>

#include "common/arguments.h"
#include "common/console.h"
#include "common/runtime_error.h"
#include "common/version.h"
#include "viewer/data_file_name.h"
#include "viewer/frame_loop.h"

namespace zm::viewer {

using namespace zm::common;

std::string parse_command_line(int argc, char** argv) {
  const bool help = argc == 2 && std::string_view(argv[1]) == "--help";
  if (argc < 2 || help) {
    console_line(" Useage: Show <datafile> ");
    if (help) {
      console_line(" --fps N before <datafile>: at most N frames a second (1 to " +
                   std::to_string(MAX_FRAME_RATE_CAP) + ")");
      console_line(
          " Keys: Escape ends the spin, Space pauses and resumes it, F11 fills the "
          "screen");
    }
    end_program(0);
  }
  for (int i = 1; i < argc; ++i)
    if (looks_like_option(argv[i])) stop_with_message(not_an_option_line("show", argv[i], i == 1));
  if (argc > 2)
    console_warning(ignored_line({argv + 2, argv + argc}, "show reads the data file only"));
  return data_file_name(argv[1]);
}

int parse_frame_rate_cap(int argc, char** argv, std::uint32_t& cap) {
  cap = 0;
  if (argc < 2 || std::string_view(argv[1]) != "--fps") return 0;
  const std::string_view value = argc > 2 ? std::string_view(argv[2]) : std::string_view();
  std::uint32_t number = 0;
  const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
  if (value.empty() || error != std::errc{} || end != value.data() + value.size() || number < 1 ||
      number > MAX_FRAME_RATE_CAP)
    stop_with_message("--fps needs a whole number of frames a second from 1 to " +
                      std::to_string(MAX_FRAME_RATE_CAP));
  cap = number;
  return 2;
}

int run_show(int argc, char** argv) {
  start_program();
  answer_version("show", argc, argv);
  std::uint32_t cap = 0;
  // After "--fps N" the arguments are read as if N were the program's name.
  const int taken = parse_frame_rate_cap(argc, argv, cap);
  const std::string data_file = parse_command_line(argc - taken, argv + taken);
  show_state state;
  start_show(state, data_file, argv[taken + 1]);
  set_frame_rate_cap(state, cap);
  run_frame_loop(state);
  finish_show(state);
  return 0;
}

}  // namespace zm::viewer
