/*
 * Reads zmrender's command line into render_options and settles which kind of file is written and
 * under what name. tool_parse_options gets one callback that declares the options and one that
 * looks at which were given. What depends on several options follows in a fixed order: the kind
 * from --format, the default output name, the thumbnail's own settings, then the kind from the
 * name's extension. The last checks refuse combinations that cannot be written, so they need the
 * final kind and name.
 */
#include "tools/zmrender/render_options.h"

#include <map>
#include <string_view>

#include "common/console.h"
#include "common/names.h"
#include "common/text.h"
#include "tools/command_line/command_line.h"
#include "tools/output_names/output_names.h"
#include "viewer/data_file_name.h"

namespace zm::tools::zmrender {

using namespace zm::common;
using namespace zm::viewer;
using namespace zm::tools::command_line;
using namespace zm::tools::output_names;

namespace {

// Cutting the directories off first keeps a dot in one of them from passing for an extension:
// a.b/torus gives torus. A path that ends in a slash gives an empty name.
std::string last_component(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Keys are upper case because both lookups convert the typed name first; a key in lower case would
// never be found.
const std::map<std::string, output_kind> FORMATS = {
    {"PNG", output_kind::png}, {"GIF", output_kind::gif}, {"RAW", output_kind::raw}};

// The extension of each kind, and what a file of it holds.
const char* extension_of(output_kind kind) {
  return kind == output_kind::png ? ".png" : kind == output_kind::gif ? ".gif" : ".raw";
}
const char* written_as(output_kind kind) {
  return kind == output_kind::png   ? "a PNG picture"
         : kind == output_kind::gif ? "a GIF picture"
                                    : "raw frames";
}

}  // namespace

// Leaves kind untouched where it returns false. Only the last extension counts, in either case:
// out/Torus.Gif is a GIF, torus.gif.bak is refused.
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
  // A dot at the very start is part of the name, not an extension: data/TORUS.ZM becomes
  // TORUS.png, but .zm becomes .zm.png. With the directory gone, the file lands in the current
  // one.
  if (dot != std::string::npos && dot > 0) base.resize(dot);
  return base + ".png";
}

void parse_render_options(int argc, char** argv, render_options& options) {
  options = render_options{};
  std::string format_name;
  // The first callback fills these option pointers and the second reads them, so they are declared
  // out here where both can capture them.
  CLI::Option* format = nullptr;
  bool format_given = false;
  // What a thumbnail sets itself: --frames, --scale, --vga.
  CLI::Option* settings[3] = {};
  CLI::Option* thumbnail = nullptr;
  tool_parse_options(
      argc, argv,
      "Renders show's frames without a window: the last frame as PNG, the spin as an "
      "animated GIF, or raw 320 x 200 frames.",
      "zmrender",
      [&](CLI::App& app) {
        settings[0] = app.add_option("--frames", options.frames, "frames to run (default 1)")
                          ->type_name("N")
                          ->check(tool_whole_number(1u, MAX_FRAMES));
        settings[1] = app.add_option("--scale", options.scale,
                                     "enlarge PNG and GIF by whole pixels (default 1)")
                          ->type_name("K")
                          ->check(tool_whole_number(1, MAX_SCALE));
        // A validator answers with an empty string to accept and with the error text to refuse. It
        // leaves the name as typed, so the lookup after parsing converts it to upper case again.
        CLI::Validator known_format(
            [](std::string& name) {
              return FORMATS.count(upper_string(name)) != 0 ? std::string()
                                                            : name + " is not png, gif or raw";
            },
            "");
        format = app.add_option("--format", format_name,
                                "png, gif or raw (default: by FILE's extension)")
                     ->type_name("png|gif|raw")
                     ->check(known_format);
        settings[2] =
            app.add_flag("--vga", options.vga, "the PNG at 4:3, as the window shows the frame");
        thumbnail = app.add_option("--thumbnail", options.thumbnail,
                                   "a PNG of the README's frame at 4:3, fitted into SIZE x SIZE")
                        ->type_name("SIZE")
                        ->check(tool_whole_number(1, MAX_THUMBNAIL));
        tool_add_output(app, options.output,
                        "the file to write, - for standard output (default: DATAFILE.png here)");
        app.add_option("DATAFILE", options.typed, "the ZM object (.ZM is added as show adds it)")
            ->required();
      },
      [&] {
        // The counts mean something only once the arguments are parsed, hence this second
        // callback.
        format_given = format->count() != 0;
        // Checked here, so that the help of the others names no --thumbnail.
        if (thumbnail->count() != 0)
          for (CLI::Option* other : {settings[0], settings[1], settings[2], format})
            if (other->count() != 0) tool_fail("--thumbnail", "not with " + other->get_name());
      });

  // at() finds the key because known_format has already refused every other name.
  if (format_given) options.kind = FORMATS.at(upper_string(format_name));
  options.data_file = data_file_name(options.typed);
  // Taken before the default name is filled in below, after which a given name and a default one
  // look alike. main reads output_given to decide whether it may rename the output after a model.
  const bool output_given = options.output_given = !options.output.empty();
  if (!output_given)
    options.output = default_output_name(resolve_for_reading(options.data_file, options.typed));
  if (options.thumbnail > 0) {
    options.frames = THUMBNAIL_FRAMES;
    options.vga = true;
  }
  // A thumbnail is a PNG under any name: a thumbnailer writes to a name of its own.
  if (!format_given && options.thumbnail == 0 && !tool_to_stdout(options.output) &&
      !output_kind_of(options.output, options.kind))
    tool_fail(options.output, "the name must end in .png, .gif or .raw (or give --format)");
  // A name of another kind given with --format (the default name keeps its .png, as before).
  if (format_given && output_given && !tool_to_stdout(options.output))
    if (std::string problem = output_kind_problem(options.output, extension_of(options.kind),
                                                  written_as(options.kind));
        !problem.empty())
      tool_fail(options.output, problem);
  // Refused here, before main loads the object or runs a frame.
  if (tool_to_stdout(options.output) && stream_is_terminal(1))
    tool_fail("standard output",
              "a terminal, which shows no picture: redirect it (> FILE) or give -o FILE");
  // Comes last because output_kind_of above may have just set the kind from the name: --vga with
  // -o spin.gif is refused here even without --format.
  if (options.vga && options.kind != output_kind::png)
    tool_fail(options.output,
              "--vga writes a PNG (its blended colours do not fit a GIF, raw frames are the "
              "back buffers)");
}

}  // namespace zm::tools::zmrender
