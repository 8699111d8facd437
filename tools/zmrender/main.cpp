// zmrender: runs show's start-up and frame loop with a display that has no window, then writes
// the frames as a PNG (the last frame), an animated GIF (every frame) or raw back buffers.

#include <cstdio>
#include <vector>

#include "common/console.h"
#include "common/files.h"
#include "common/names.h"
#include "common/runtime_error.h"
#include "tools/zmrender/image_files.h"
#include "tools/zmrender/render_options.h"
#include "viewer/display.h"
#include "viewer/display_headless.h"
#include "viewer/frame_loop.h"

namespace {

constexpr error_site WRITE_SITE{0x0003, 0x0110};
constexpr error_site ENCODE_SITE{0x0003, 0x0124};
constexpr int GIF_DELAY_CENTISECONDS = 3;

[[noreturn]] void refuse(const std::string& problem) {
  std::fprintf(stderr, "%s\n%s\n", problem.c_str(), ZMRENDER_USAGE);
  end_program(1);
}

std::vector<unsigned char> encode_output(const render_options& options) {
  std::vector<unsigned char> bytes;
  const std::size_t kept = headless_kept_count();
  bool ok = true;
  switch (options.kind) {
    case output_kind::png:
      ok = options.vga
               ? encode_vga_png(headless_last_frame(), headless_palette(), options.scale, bytes)
               : encode_png(headless_last_frame(), headless_palette(), options.scale, bytes);
      break;
    case output_kind::gif: {
      std::vector<const std::uint8_t*> frames;
      for (std::size_t i = 0; i < kept; ++i) frames.push_back(headless_kept_frame(i));
      ok = encode_gif(frames, headless_palette(), options.scale, GIF_DELAY_CENTISECONDS, bytes);
      break;
    }
    case output_kind::raw:
      for (std::size_t i = 0; i < kept; ++i)
        bytes.insert(bytes.end(), headless_kept_frame(i), headless_kept_frame(i) + SCREEN_BYTES);
      break;
  }
  if (!ok) runtime_error(203, ENCODE_SITE, "Cannot allocate memory");
  return bytes;
}

}  // namespace

int main(int argc, char** argv) {
  start_program();
  render_options options;
  std::string problem;
  if (!parse_render_options(argc, argv, options, problem)) refuse(problem);
  if (options.help) {
    console_line(ZMRENDER_USAGE);
    return 0;
  }
  headless_set_escape_after(options.frames);

  show_state state;
  start_show(state, options.data_file, options.typed);
  if (options.kind != output_kind::png) headless_keep_frames(options.frames);
  run_frame_loop(state);
  finish_show(state);

  const std::string output =
      options.output.empty()
          ? default_output_name(resolve_for_reading(options.data_file, options.typed))
          : options.output;
  const std::vector<unsigned char> bytes = encode_output(options);
  const int error = write_file_atomically(output, bytes, output);
  if (error != 0) runtime_error(error, WRITE_SITE);
  return 0;
}
