/*
 * Draws a single console row that is overwritten in place, with its state kept in the caller's
 * import_progress. The start time is taken once, steps draw nothing until the delay has passed,
 * and the shown flag pairs each switching on of the console throttle with one switching off.
 */
#include "tools/zmimport/import_progress.h"

#include <chrono>

#include "common/console.h"

namespace zm::tools::zmimport {

using namespace zm::common;

double monotonic_seconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

import_progress start_import_progress(bool live, progress_clock clock) {
  import_progress progress;
  progress.live = live;
  progress.clock = clock;
  progress.start = clock();
  return progress;
}

void show_import_step(import_progress& progress, std::string_view step) {
  if (!progress.live || progress.clock() - progress.start < PROGRESS_DELAY) return;
  if (!progress.shown) console_set_throttle(true);  // the reader reports many times a second
  progress.shown = true;
  console_move_to_column(1);
  console_write(step);
  console_clear_to_end();
}

void clear_import_progress(import_progress& progress) {
  if (!progress.shown) return;
  console_set_throttle(false);
  console_move_to_column(1);
  console_clear_to_end();
  progress.shown = false;
}

}  // namespace zm::tools::zmimport
