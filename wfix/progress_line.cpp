#include "wfix/progress_line.h"

#include <algorithm>
#include <charconv>

#include "common/console.h"

progress_line start_progress_line(std::size_t face_count) {
  progress_line line;
  char* end = line.suffix;
  *end++ = '/';
  end = std::to_chars(end, line.suffix + 8, static_cast<unsigned>(face_count)).ptr;
  constexpr std::string_view SORTED = " Sorted";
  end = std::copy(SORTED.begin(), SORTED.end(), end);
  line.suffix_length = static_cast<std::size_t>(end - line.suffix);
  return line;
}

void write_progress_line(progress_line& line, int sorted_count) {
  char text[64];
  char* end = text;
  *end++ = SPINNER[static_cast<std::size_t>(line.spinner)];
  for (int i = 0; i < 4; ++i) *end++ = ' ';
  end = std::to_chars(end, text + 32, sorted_count).ptr;
  end = std::copy(line.suffix, line.suffix + line.suffix_length, end);
  console_move_to_column(1);
  console_write(std::string_view(text, static_cast<std::size_t>(end - text)));
  console_clear_to_end();
  line.spinner = (line.spinner + 1) % 16;
}
