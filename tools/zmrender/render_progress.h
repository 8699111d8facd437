#pragma once
// The progress row of a long render. On a terminal, once the run has taken half a second, the
// frame being drawn is shown in one row drawn in place ("Frame 1200 of 100000"); the row is
// cleared before the report. Into a pipe or a file no row is ever written.

#include <cstdint>

namespace zm::tools::zmrender {

inline constexpr double RENDER_PROGRESS_DELAY = 0.5;

struct render_progress {
  bool live = false;  // rows can be seen: the console is a terminal
  std::uint32_t frames = 0;
  double start = 0;
  bool shown = false;  // a row stands on the console
};

render_progress start_render_progress(bool live, std::uint32_t frames);

// Shows frame (counted from 1), when live and the run has taken RENDER_PROGRESS_DELAY or more.
void show_render_frame(render_progress& progress, std::uint32_t frame);

// Removes the row, when one stands.
void clear_render_progress(render_progress& progress);

}  // namespace zm::tools::zmrender
