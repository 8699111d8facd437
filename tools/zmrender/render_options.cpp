#include "tools/zmrender/render_options.h"

#include <charconv>
#include <string_view>

#include "common/text.h"
#include "viewer/data_file_name.h"

namespace {

bool parse_whole(std::string_view text, long long low, long long high, long long& value) {
  const char* end = text.data() + text.size();
  auto [next, error] = std::from_chars(text.data(), end, value);
  return error == std::errc{} && next == end && value >= low && value <= high;
}

std::string last_component(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

bool output_kind_of(const std::string& name, output_kind& kind) {
  const std::string base = last_component(name);
  const std::size_t dot = base.rfind('.');
  if (dot == std::string::npos) return false;
  const std::string extension = upper_string(std::string_view(base).substr(dot));
  if (extension == ".PNG")
    kind = output_kind::png;
  else if (extension == ".GIF")
    kind = output_kind::gif;
  else if (extension == ".RAW")
    kind = output_kind::raw;
  else
    return false;
  return true;
}

std::string default_output_name(const std::string& data_path) {
  std::string base = last_component(data_path);
  const std::size_t dot = base.rfind('.');
  if (dot != std::string::npos && dot > 0) base.resize(dot);
  return base + ".png";
}

bool parse_render_options(int argc, char** argv, render_options& options, std::string& problem) {
  options = render_options{};
  if (argc == 2 && std::string_view(argv[1]) == "--help") {
    options.help = true;
    return true;
  }
  bool have_data_file = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    const bool takes_value = arg == "--frames" || arg == "--scale" || arg == "--output";
    if (takes_value) {
      if (i + 1 >= argc) {
        problem = std::string(arg) + " needs a value";
        return false;
      }
      const std::string_view value = argv[++i];
      long long number = 0;
      if (arg == "--frames") {
        if (!parse_whole(value, 1, MAX_FRAMES, number)) {
          problem = "--frames needs a whole number from 1 to " + std::to_string(MAX_FRAMES);
          return false;
        }
        options.frames = static_cast<std::uint32_t>(number);
      } else if (arg == "--scale") {
        if (!parse_whole(value, 1, MAX_SCALE, number)) {
          problem = "--scale needs a whole number from 1 to " + std::to_string(MAX_SCALE);
          return false;
        }
        options.scale = static_cast<int>(number);
      } else {
        options.output = value;
        if (!output_kind_of(options.output, options.kind)) {
          problem = "The output file must end in .png, .gif or .raw: " + options.output;
          return false;
        }
      }
      continue;
    }
    if (arg == "--vga") {
      options.vga = true;
      continue;
    }
    if (arg.size() > 1 && arg[0] == '-' && arg[1] == '-') {
      problem = "Unknown option: " + std::string(arg);
      return false;
    }
    if (have_data_file) {
      problem = "Only one data file can be rendered: " + std::string(arg);
      return false;
    }
    have_data_file = true;
    options.typed = arg;
    options.data_file = data_file_name(arg);
  }
  if (!have_data_file) {
    problem = "No data file given";
    return false;
  }
  if (options.vga && options.kind != output_kind::png) {
    problem =
        "--vga writes a PNG (its blended colours do not fit a GIF, raw frames are the "
        "back buffers): " +
        options.output;
    return false;
  }
  if (options.kind != output_kind::png && options.frames > MAX_KEPT_FRAMES) {
    problem = "GIF and raw output hold at most " + std::to_string(MAX_KEPT_FRAMES) + " frames";
    return false;
  }
  return true;
}
