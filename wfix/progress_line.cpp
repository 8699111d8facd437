/*
 * Builds and draws the sort's progress row, keeping the number of rows counted apart from the row
 * last drawn so that rows can be counted without console output.
 */
#include "wfix/progress_line.h"

#include <algorithm>
#include <charconv>

#include "common/console.h"

namespace zm::wfix {

using namespace zm::common;

progress_line start_progress_line(std::size_t face_count) {
  progress_line line;
  char* end = line.suffix;
  *end++ = '/';
  // The bound leaves seven digits after the slash; with the seven characters of " Sorted", at most
  // 15 of the 24 are used.
  end = std::to_chars(end, line.suffix + 8, static_cast<unsigned>(face_count)).ptr;
  constexpr std::string_view SORTED = " Sorted";
  end = std::copy(SORTED.begin(), SORTED.end(), end);
  line.suffix_length = static_cast<std::size_t>(end - line.suffix);
  line.rows_per_check = console_rows_per_redraw_check();
  return line;
}

void show_progress_row(progress_line& line, std::uint64_t row, int sorted_count) {
  char text[64];
  char* end = text;
  *end++ = SPINNER[row % SPINNER.size()];
  for (int i = 0; i < 4; ++i) *end++ = ' ';
  end = std::to_chars(end, text + 32, sorted_count).ptr;
  end = std::copy(line.suffix, line.suffix + line.suffix_length, end);
  console_move_to_column(1);
  console_write(std::string_view(text, static_cast<std::size_t>(end - text)));
  console_clear_to_end();
  line.shown = row + 1;
}

void write_progress_line(progress_line& line, int sorted_count) {
  count_progress_rows(line, 1, sorted_count);
  show_progress_row(line, line.rows - 1, sorted_count);
}

void offer_progress_line(progress_line& line) {
  if (line.rows == line.shown || line.rows - line.checked < line.rows_per_check) return;
  // Noted even when no redraw is due: with rows_per_check 100 and a check at row 250, the console
  // is next asked at 350.
  line.checked = line.rows;
  if (console_redraw_due()) show_progress_row(line, line.rows - 1, line.count);
}

void show_progress_line(progress_line& line) {
  // With no rows counted, rows - 1 would wrap to a huge row number.
  if (line.rows != 0 && line.rows != line.shown) show_progress_row(line, line.rows - 1, line.count);
}

}  // namespace zm::wfix
