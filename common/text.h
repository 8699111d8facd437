#pragma once
// Text values as the programs keep them: names and lines of at most 255 characters.

#include <cstddef>
#include <string>
#include <string_view>

namespace zm::common {

inline constexpr std::size_t MAX_TEXT = 255;

// A copy of text with a to z replaced by A to Z; every other byte, including bytes above 127,
// stays as it is.
std::string upper_string(std::string_view text);

// True when text contains part anywhere.
inline bool contains(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

}  // namespace zm::common
