#pragma once
// The progress row of a long import. On a terminal, once the run has taken about half a
// second, each step shows what it is doing in one row drawn in place ("Reading torus.stl:
// 45 %", "Simplifying 1000000 faces"); the row is cleared before a report line is written.
// Into a pipe or a file no row is ever written.

#include <string_view>

namespace zm::tools::zmimport {

using progress_clock = double (*)();  // seconds, from any fixed start

// Seconds on the monotonic clock.
double monotonic_seconds();

inline constexpr double PROGRESS_DELAY = 0.5;

struct import_progress {
  bool live = false;  // rows can be seen: standard output is a terminal
  progress_clock clock = monotonic_seconds;
  double start = 0;
  bool shown = false;  // a row stands on the console
};

import_progress start_import_progress(bool live, progress_clock clock = monotonic_seconds);

// Draws the row as step says, when live and the run has taken PROGRESS_DELAY or more.
void show_import_step(import_progress& progress, std::string_view step);

// Removes the row, when one stands, so that the next line starts on an empty row.
void clear_import_progress(import_progress& progress);

}  // namespace zm::tools::zmimport
