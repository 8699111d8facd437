#pragma once
// The progress row of a long run of a new tool. On a terminal, once the run has taken half a
// second, the row shows what it is doing, drawn in place ("Reading torus.stl: 45 %", "Frame
// 1200 of 100000"); it is cleared before a report line is written. Into a pipe or a file no row
// is ever written.

#include <string_view>

namespace zm::tools::command_line {

using progress_clock = double (*)();  // seconds, from any fixed start

// Seconds on the monotonic clock.
double monotonic_seconds();

inline constexpr double PROGRESS_DELAY = 0.5;

struct progress_row {
  bool live = false;  // rows can be seen: the console is a terminal
  progress_clock clock = monotonic_seconds;
  double start = 0;
  bool shown = false;  // a row stands on the console
};

progress_row start_progress_row(bool live, progress_clock clock = monotonic_seconds);

// Whether show_progress would draw now and the console wants a redraw: for a caller whose row
// costs something to make, and that calls many times a second.
bool progress_due(const progress_row& progress);

// Draws the row as text says, when live and the run has taken PROGRESS_DELAY or more.
void show_progress(progress_row& progress, std::string_view text);

// Removes the row, when one stands, so that the next line starts on an empty row.
void clear_progress(progress_row& progress);

}  // namespace zm::tools::command_line
