// zmrender: runs show's start-up and frame loop with a display that has no window, then writes
// the frames as a PNG (the last frame), an animated GIF (every frame) or raw back buffers, and
// says what it wrote. A long run shows its frame on a terminal.

#include <string>
#include <vector>

#include "common/console.h"
#include "common/files.h"
#include "common/names.h"
#include "common/runtime_error.h"
#include "common/text.h"
#include "format/file_kind.h"
#include "format/missing_input.h"
#include "format/zm_file.h"
#include "tools/command_line/command_line.h"
#include "tools/command_line/progress_row.h"
#include "tools/zmimport/model_object.h"
#include "tools/zmrender/image_files.h"
#include "tools/zmrender/render_options.h"
#include "viewer/display.h"
#include "viewer/display_headless.h"
#include "viewer/frame_loop.h"
#include "viewer/load_object.h"

namespace zm::tools::zmrender {

using namespace zm::common;
using namespace zm::format;
using namespace zm::viewer;
using namespace zm::tools::command_line;
using namespace zm::tools::zmimport;

namespace {

// 3 hundredths of a second a frame is about 33 frames a second.
constexpr int GIF_DELAY_CENTISECONDS = 3;

// Where the GIF or raw frames go as they are made: the file written atomically, or standard
// output, through a buffer. A failure to open the file is kept and reported where the whole
// file used to be written, after the frames.
struct frame_output {
  const render_options* options = nullptr;
  atomic_output file;
  std::string open_failure;  // why the file could not be begun, else empty
  std::vector<unsigned char> buffer;
  gif_stream gif;
  std::uint64_t taken = 0;  // frames presented so far and handed on
};

constexpr std::size_t OUTPUT_BUFFER_BYTES = 1 << 16;

void flush_output(frame_output& out) {
  if (out.buffer.empty() || !out.open_failure.empty()) return;
  const render_options& options = *out.options;
  const int error = tool_to_stdout(options.output)
                        ? write_standard_output(out.buffer.data(), out.buffer.size())
                        : write_atomic_piece(out.file, out.buffer.data(), out.buffer.size());
  if (error != 0) tool_fail(tool_output_label(options.output), error);
  out.buffer.clear();
}

void put_output(frame_output& out, const unsigned char* bytes, std::size_t size) {
  out.buffer.insert(out.buffer.end(), bytes, bytes + size);
  if (out.buffer.size() >= OUTPUT_BUFFER_BYTES) flush_output(out);
}

void begin_output(frame_output& out, const render_options& options) {
  out.options = &options;
  out.buffer.reserve(OUTPUT_BUFFER_BYTES + SCREEN_BYTES);
  if (!tool_to_stdout(options.output))
    if (int error = begin_atomic_file(options.output, out.file, options.output)) {
      out.open_failure = tool_reason(error);
      abandon_atomic_file(out.file);
    }
  if (options.kind != output_kind::gif) return;
  out.gif.sink = [&out](const unsigned char* bytes, std::size_t size) {
    put_output(out, bytes, size);
    return true;
  };
  if (!gif_begin(out.gif, headless_palette(), options.scale, GIF_DELAY_CENTISECONDS))
    tool_fail(tool_output_label(options.output), 203);
}

// Hands on the frame presented since the last call, if any.
void take_frame(frame_output& out) {
  if (headless_presented_count() == out.taken) return;
  out.taken = headless_presented_count();
  if (!out.open_failure.empty()) return;
  if (out.options->kind == output_kind::raw)
    put_output(out, headless_last_frame(), SCREEN_BYTES);
  else if (!gif_add_frame(out.gif, headless_last_frame()))
    tool_fail(tool_output_label(out.options->output), 203);
}

void finish_output(frame_output& out) {
  const render_options& options = *out.options;
  if (options.kind == output_kind::gif && !gif_finish(out.gif))
    tool_fail(tool_output_label(options.output), 203);
  if (!out.open_failure.empty()) tool_fail(tool_output_label(options.output), out.open_failure);
  flush_output(out);
  if (!tool_to_stdout(options.output))
    if (int error = finish_atomic_file(out.file))
      tool_fail(tool_output_label(options.output), error);
}

// The last frame as a PNG, written whole.
void write_png_output(const render_options& options) {
  std::vector<unsigned char> bytes;
  const bool ok =
      options.thumbnail > 0 ? encode_thumbnail_png(headless_last_frame(), headless_palette(),
                                                   options.thumbnail, bytes)
      : options.vga
          ? encode_vga_png(headless_last_frame(), headless_palette(), options.scale, bytes)
          : encode_png(headless_last_frame(), headless_palette(), options.scale, bytes);
  if (!ok) tool_fail(tool_output_label(options.output), 203);
  if (int error = tool_write_output(options.output, bytes, options.output))
    tool_fail(tool_output_label(options.output), error);
}

// "Wrote torus.png: 1 frame, 320 x 200": the file, the frames it holds and their size.
std::string report_line(const render_options& options, std::uint32_t frames) {
  // Raw frames are written without scaling, whatever --scale says. A PNG at scale 2 is reported as
  // 640 x 400, or 640 x 480 with --vga.
  const int scale = options.kind == output_kind::raw ? 1 : options.scale;
  // A PNG holds one frame however many were run to reach it.
  const std::uint32_t held = options.kind == output_kind::png ? 1 : frames;
  return "Wrote " + tool_output_label(options.output) + ": " + std::to_string(held) +
         (held == 1 ? " frame, " : " frames, ") + std::to_string(SCREEN_WIDTH * scale) + " x " +
         std::to_string((options.vga ? VGA_HEIGHT : SCREEN_HEIGHT) * scale);
}

// Where the data file (the name typed with .ZM added) is missing and the name as typed is a
// model, the object made of it and the model's path, the default output named for the model;
// a picture is refused as zmexport refuses it. Empty where there is no such file.
std::string object_of_file_as_typed(render_options& options, zm_file& held) {
  const std::string as_typed = upper_string(options.typed);
  if (as_typed == options.data_file) return {};
  std::string path;
  model_kind kind = existing_file_kind(as_typed, options.typed, path);
  if (object_made_of(kind)) {
    hold_object_of_model(held, path, kind);
    if (!options.output_given) options.output = default_output_name(path);
    return path;
  }
  if (kind != model_kind::none) tool_fail(path, other_kind_reason(kind));
  return {};
}

}  // namespace

}  // namespace zm::tools::zmrender

using namespace zm::common;
using namespace zm::format;
using namespace zm::viewer;
using namespace zm::tools::command_line;
using namespace zm::tools::zmrender;

int main(int argc, char** argv) {
  start_program();
  render_options options;
  parse_render_options(argc, argv, options);
  if (tool_to_stdout(options.output)) tool_report_on_stderr();
  // A thumbnailer's run says nothing: it leaves a picture or none, and its status.
  if (options.thumbnail > 0) console_open(console_mode::capture);

  const std::string data_path = resolve_for_reading(options.data_file, options.typed);
  tool_working_on(data_path);
  int error = 0;
  input_file file = open_input(options.data_file, error, options.typed);
  zm_file held;
  if (file.is_open()) error = read_zm_file(file, held);
  std::string source = file.path();
  if (error != 0) {
    const std::string reason = tool_reason(error);  // before the look at the name as typed
    if (file.is_open() || (source = object_of_file_as_typed(options, held)).empty())
      tool_fail(data_path, reason);
  }
  file.close();
  if (model_kind kind = model_kind_of(held);
      kind != model_kind::none && !holds_whole_zm_object(held)) {
    if (!object_made_of(kind)) tool_fail(data_path, other_kind_reason(kind));
    hold_object_of_model(held, data_path, kind);
  }
  tool_failures_name(data_path);
  headless_set_escape_after(options.frames);
  show_state state;
  load_held_object(held, state.object, source);
  held = zm_file{};
  start_after_loading(state);
  const bool streamed = options.kind != output_kind::png;
  frame_output out;
  if (streamed) begin_output(out, options);
  // show's frame loop, uncapped, with the frame shown on a terminal.
  progress_row progress = start_progress_row(console_is_terminal());
  do {
    run_one_frame(state);
    if (streamed) take_frame(out);
    if (progress_due(progress))
      show_progress(progress, "Frame " + std::to_string(state.frame_count) + " of " +
                                  std::to_string(options.frames));
  } while (!display_escape());
  clear_progress(progress);
  stop_show(state);
  console_line("Verts: " + std::to_string(state.object.vertex_count) +
               "   Faces: " + std::to_string(state.object.face_count));

  tool_failures_name(tool_output_label(options.output));
  if (streamed)
    finish_output(out);
  else
    write_png_output(options);
  console_line(report_line(options, state.frame_count));
  end_program(0);
}
