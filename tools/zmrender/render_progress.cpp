/*
 * Draws the frame count of a long render in one console row. The caller holds the state:
 * start_render_progress notes the time, show_render_frame decides at each frame whether to draw,
 * and clear_render_progress removes the row. The shown flag ties them together, since it also
 * records that console throttling is on.
 */
#include "tools/zmrender/render_progress.h"

#include <chrono>
#include <string>

#include "common/console.h"

namespace zm::tools::zmrender {

using namespace zm::common;

namespace {

double seconds_now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

render_progress start_render_progress(bool live, std::uint32_t frames) {
  render_progress progress;
  progress.live = live;
  progress.frames = frames;
  if (live) progress.start = seconds_now();
  return progress;
}

void show_render_frame(render_progress& progress, std::uint32_t frame) {
  if (!progress.live) return;
  if (!progress.shown) {
    if (seconds_now() - progress.start < RENDER_PROGRESS_DELAY) return;
    console_set_throttle(true);  // a frame takes well under a millisecond
    // From here on console_redraw_due decides; this first row is drawn without asking it.
    progress.shown = true;
  } else if (!console_redraw_due()) {
    return;
  }
  console_move_to_column(1);
  console_write("Frame " + std::to_string(frame) + " of " + std::to_string(progress.frames));
  console_clear_to_end();
}

void clear_render_progress(render_progress& progress) {
  if (!progress.shown) return;
  console_set_throttle(false);
  console_move_to_column(1);
  console_clear_to_end();
  progress.shown = false;
}

}  // namespace zm::tools::zmrender
