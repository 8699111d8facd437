#pragma once
// The sort's progress row: a spinner character, four blanks, the sorted count, "/", the face
// count and " Sorted", rewritten in place before each spread step.

#include <cstddef>
#include <string_view>

// Four of each, so the character changes every fourth line and turns once in 16.
inline constexpr std::string_view SPINNER = "////||||\\\\\\\\----";

struct progress_line {
  int spinner = 0;       // position in SPINNER; carries over from pass to pass
  char suffix[24] = {};  // "/", the face count, " Sorted"
  std::size_t suffix_length = 0;
};

progress_line start_progress_line(std::size_t face_count);

// Rewrites the row with the count shown, then advances the spinner.
void write_progress_line(progress_line& line, int sorted_count);
