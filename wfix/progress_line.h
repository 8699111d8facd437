#pragma once
// The sort's progress row: a spinner character, four blanks, the sorted count, "/", the face
// count and " Sorted", rewritten in place before each spread step. Row number k (0 is the
// first) shows SPINNER[k % 16]. The rows may be written one by one, or counted and put on the
// console only when it needs them: each row put there is exactly the row written at its number.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace zm::wfix {

// Four of each, so the character changes every fourth line and turns once in 16.
inline constexpr std::string_view SPINNER = "////||||\\\\\\\\----";

struct progress_line {
  std::uint64_t rows = 0;     // rows written so far
  int count = 0;              // the sorted count the last of them shows
  std::uint64_t shown = 0;    // one more than the number of the row last put on the console
  std::uint64_t checked = 0;  // rows when the console was last asked whether a redraw is due
  std::uint64_t rows_per_check = 1;
  char suffix[24] = {};  // "/", the face count, " Sorted"
  std::size_t suffix_length = 0;
};

progress_line start_progress_line(std::size_t face_count);

// Writes the next row, showing sorted_count, on the console at once.
void write_progress_line(progress_line& line, int sorted_count);

// Counts rows more rows written, the last of them showing sorted_count.
inline void count_progress_rows(progress_line& line, std::uint64_t rows, int sorted_count) {
  line.rows += rows;
  line.count = sorted_count;
}

// Puts row number row, showing sorted_count, on the console.
void show_progress_row(progress_line& line, std::uint64_t row, int sorted_count);

// Puts the last row written on the console when a redraw is due, asking the console only once
// in as many rows as it wants between its checks.
void offer_progress_line(progress_line& line);

// Puts the last row written on the console unless it is there already.
void show_progress_line(progress_line& line);

}  // namespace zm::wfix
