#pragma once
// zmrender's command line, on the tools' shared parser (tools/command_line):
//   zmrender [--frames N] [--scale K] [--vga] [--format png|gif|raw] [-o FILE|-] <datafile>
//   zmrender --thumbnail SIZE [-o FILE|-] <datafile>

#include <cstdint>
#include <string>

namespace zm::tools::zmrender {

// GIF and raw frames are written as they are made, so any count fits in memory; a GIF holds
// no frame count, and the raw file's 6.4 GB at the most fit any file system of today.
inline constexpr std::uint32_t MAX_FRAMES = 100000;
inline constexpr int MAX_SCALE = 16;
// A thumbnail is the README's picture, frame 110 at 4:3, at most 1024 wide, the largest size
// a file manager asks for.
inline constexpr std::uint32_t THUMBNAIL_FRAMES = 110;
inline constexpr int MAX_THUMBNAIL = 1024;

enum class output_kind { png, gif, raw };

struct render_options {
  std::uint32_t frames = 1;
  int scale = 1;
  bool vga = false;    // the PNG at 4:3, as the window shows the frame (320 x 240 times scale)
  int thumbnail = 0;   // the --vga PNG of THUMBNAIL_FRAMES fitted into thumbnail x thumbnail
  std::string output;  // the file to write, "-" for standard output
  bool output_given = false;
  output_kind kind = output_kind::png;
  std::string data_file;  // data_file_name of the argument, as show names it
  std::string typed;      // the data-file argument as given
};

// Parses the arguments into options, the output name derived where none is given. --help and
// --version end the program with status 0, a mistake with one line and status 1.
void parse_render_options(int argc, char** argv, render_options& options);

// The output kind that a name's extension asks for (ignoring case); false for any other.
bool output_kind_of(const std::string& name, output_kind& kind);

// The default output: the data file's own name in the current directory, its extension
// replaced by ".png" ("models/torus.zm" gives "torus.png").
std::string default_output_name(const std::string& data_path);

}  // namespace zm::tools::zmrender
