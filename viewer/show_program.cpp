#include "viewer/show_program.h"

#include <string_view>

#include "common/console.h"
#include "common/runtime_error.h"
#include "common/version.h"
#include "viewer/data_file_name.h"
#include "viewer/frame_loop.h"

std::string parse_command_line(int argc, char** argv) {
  if (argc < 2 || (argc == 2 && std::string_view(argv[1]) == "--help")) {
    console_line(" Useage: Show <datafile> ");
    end_program(0);
  }
  return data_file_name(argv[1]);
}

int run_show(int argc, char** argv) {
  start_program();
  answer_version("show", argc, argv);
  const std::string data_file = parse_command_line(argc, argv);
  show_state state;
  start_show(state, data_file, argv[1]);
  run_frame_loop(state);
  finish_show(state);
  return 0;
}
