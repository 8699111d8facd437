#include "viewer/show_program.h"

#include <cerrno>
#include <charconv>
#include <cstring>
#include <string_view>
#include <vector>

#include "common/arguments.h"
#include "common/console.h"
#include "common/files.h"
#include "common/runtime_error.h"
#include "common/version.h"
#include "format/zm_file.h"
#include "viewer/data_file_name.h"
#include "viewer/display.h"
#include "viewer/frame_loop.h"
#include "viewer/load_object.h"
#include "viewer/picture_png.h"

namespace zm::viewer {

using namespace zm::common;
using namespace zm::format;

std::string parse_command_line(int argc, char** argv) {
  const bool help = argc == 2 && std::string_view(argv[1]) == "--help";
  if (argc < 2 || help) {
    console_line(" Useage: Show <datafile> ");
    if (help) {
      console_line(" --fps N before <datafile>: at most N frames a second (1 to " +
                   std::to_string(MAX_FRAME_RATE_CAP) + ")");
      console_line(
          " --open FILE instead of <datafile>: FILE as named, any model zmimport reads "
          "or a DXF drawing made into its object as zmimport or FACECONV would");
      console_line(
          " Keys: Escape ends the spin, Space pauses and resumes it, S saves the picture, "
          "F11 fills the screen");
    }
    end_program(0);
  }
  for (int i = 1; i < argc; ++i)
    if (looks_like_option(argv[i])) stop_with_message(not_an_option_line("show", argv[i], i == 1));
  if (argc > 2)
    console_warning(ignored_line({argv + 2, argv + argc}, "show reads the data file only"));
  return data_file_name(argv[1]);
}

// Returns how many arguments were consumed, 0 or 2. For "show --fps 60 ball" it returns 2, so
// run_show passes on argc 2 with "60" in the program's place and "ball" as argv[1].
int parse_frame_rate_cap(int argc, char** argv, std::uint32_t& cap) {
  cap = 0;
  if (argc < 2 || std::string_view(argv[1]) != "--fps") return 0;
  const std::string_view value = argc > 2 ? std::string_view(argv[2]) : std::string_view();
  std::uint32_t number = 0;
  const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
  // Comparing end with the end of the text rejects trailing characters such as "60x"; a number too
  // large for 32 bits is reported through error.
  if (value.empty() || error != std::errc{} || end != value.data() + value.size() || number < 1 ||
      number > MAX_FRAME_RATE_CAP)
    stop_with_message("--fps needs a whole number of frames a second from 1 to " +
                      std::to_string(MAX_FRAME_RATE_CAP));
  cap = number;
  return 2;
}

namespace {

// The data file's name without its folder and extension.
std::string stem_of(const std::string& data_file) {
  std::string name = data_file.substr(data_file.rfind('/') + 1);
  const std::size_t dot = name.rfind('.');
  return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

// S in the window: the picture on screen, at the window's size as zmrender --vga draws it, as a
// PNG in the current folder, STEM-FRAME.png (STEM-FRAME-2.png and on where that name is taken,
// never over another file); its name on standard output.
void save_shown_picture(show_state& state) {
  std::vector<std::uint8_t> rgb;
  int width = 0, height = 0;
  if (!display_shown_picture(rgb, width, height)) return;
  std::vector<unsigned char> png;
  const std::string base = state.picture_name + "-" + std::to_string(state.frame_count);
  if (!encode_rgb_png(rgb.data(), width, height, png)) {
    console_warning("Cannot save " + base + ".png: " + std::strerror(ENOMEM));
    return;
  }
  for (int n = 1; n <= 1000; ++n) {
    std::string name = base;
    if (n > 1) name.append(1, '-').append(std::to_string(n));
    name += ".png";
    if (write_new_file(name, png.data(), png.size())) {
      console_line("Saved " + name);
      return;
    }
    if (errno != EEXIST) {
      console_warning("Cannot save " + name + ": " + std::strerror(errno));
      return;
    }
  }
  console_warning("Cannot save " + base + ".png: a thousand pictures of that name are there");
}

// --open FILE: a model of another kind that opener takes is made into its object in memory
// and loaded as its file would be; anything else is read as show reads a data file.
void open_any_model(show_state& state, const std::string& name, const model_opener& opener) {
  int error = 0;
  input_file file = open_input(name, error, name);
  zm_file held;
  if (file.is_open() && read_zm_file(file, held) == 0 && opener.made_of) {
    const model_kind kind = model_kind_of(held);
    if (kind != model_kind::none && !holds_whole_zm_object(held) && opener.made_of(kind)) {
      const std::string path = file.path();
      file.close();
      opener.hold_object_of(held, path, kind);
      load_held_object(held, state.object, path);
      start_after_loading(state);
      return;
    }
  }
  file.close();
  start_show(state, name, name);
}

}  // namespace

int run_show(int argc, char** argv, const model_opener& opener) {
  start_program();
  answer_version("show", argc, argv);
  std::uint32_t cap = 0;
  // After "--fps N" the arguments are read as if N were the program's name.
  const int taken = parse_frame_rate_cap(argc, argv, cap);
  const bool open = argc - taken >= 2 && std::string_view(argv[taken + 1]) == "--open";
  if (open && argc - taken < 3) stop_with_message("--open needs the file to open");
  const std::string data_file =
      open ? std::string(argv[taken + 2]) : parse_command_line(argc - taken, argv + taken);
  if (open && argc - taken > 3)
    console_warning(ignored_line({argv + taken + 3, argv + argc}, "show opens one file"));
  show_state state;
  state.save_picture = save_shown_picture;
  state.picture_name = stem_of(data_file);
  if (open)
    open_any_model(state, data_file, opener);
  else
    start_show(state, data_file, argv[taken + 1]);
  set_frame_rate_cap(state, cap);
  run_frame_loop(state);
  finish_show(state);
  return 0;
}

}  // namespace zm::viewer
