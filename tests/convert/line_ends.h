#pragma once
// Test texts written again with other line ends.

#include <string>
#include <string_view>

// text with each line end (CR LF, or LF alone) replaced by end.
inline std::string with_line_ends(std::string_view text, std::string_view end) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n' || text.compare(i, 2, "\r\n") == 0) {
      out += end;
      if (text[i] == '\r') ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}
