/*
 * Keeps one console row up to date during a long run. start_progress_row notes the starting time,
 * show_progress draws once PROGRESS_DELAY has passed, and clear_progress erases. The shown flag
 * ties them together: the first draw sets it and turns the console's throttle on, and clearing
 * undoes both.
 */
#include "tools/command_line/progress_row.h"

#include <chrono>

#include "common/console.h"

namespace zm::tools::command_line {

using namespace zm::common;

double monotonic_seconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

progress_row start_progress_row(bool live, progress_clock clock) {
  progress_row progress;
  progress.live = live;
  progress.clock = clock;
  progress.start = clock();
  return progress;
}

bool progress_due(const progress_row& progress) {
  if (!progress.live) return false;
  // Before the first row the delay decides; after it, the console's own pacing does.
  return progress.shown ? console_redraw_due()
                        : progress.clock() - progress.start >= PROGRESS_DELAY;
}

void show_progress(progress_row& progress, std::string_view text) {
  if (!progress.live || progress.clock() - progress.start < PROGRESS_DELAY) return;
  if (!progress.shown) console_set_throttle(true);  // the callers report many times a second
  progress.shown = true;
  console_move_to_column(1);
  console_write(text);
  console_clear_to_end();
}

void clear_progress(progress_row& progress) {
  if (!progress.shown) return;
  console_set_throttle(false);
  console_move_to_column(1);
  console_clear_to_end();
  progress.shown = false;
}

}  // namespace zm::tools::command_line
