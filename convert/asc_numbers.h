#pragma once
// TRICONV's line scanning: substring search (case-sensitive) and the numbers that follow keys.
// A number is the run of NUMBER_CHARS after the key, so exponents are not read.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "convert/decimal_fast.h"

namespace zm::convert {

inline constexpr std::string_view NUMBER_CHARS = "0123456789-+.";

// The position of the first occurrence of text in line, or npos (0 for an empty text).
std::size_t find_text(std::string_view line, std::string_view text);

// Converts a run of NUMBER_CHARS: an optional sign, then digits with at most one point, at
// least one digit or point. The decimal value rounded to a double, then to a 32-bit float.
bool parse_asc_number(std::string_view text, float& value);

// The number after the first occurrence of key in line (or, where line lacks key, the line's
// first number). False, value untouched, where no number follows or the run does not convert.
bool find_number_after(std::string_view key, std::string_view line, float& value);

// The numbers after three keys of a letter and a colon ("X:", "Y:", "Z:" for letters "XYZ"),
// each exactly as find_number_after gives it, found in one pass over the line. Returns how
// many converted in order: 3, or the index of the first key whose number failed (values from
// there on untouched).
int find_numbers_after(const char (&letters)[4], std::string_view line, float (&values)[3]);

// A line's name: a prefix and the decimal digits of a count ("Vertex 12", "Face 7"), counted up
// in place from 0. In text a colon follows the name, then zeros to the end. The prefix has 5 to
// 8 characters, the last a space.
struct counted_name {
  char text[32] = {};
  std::size_t size;                         // the name's, without the colon
  std::size_t prefix;                       // the prefix's size
  std::uint64_t start = 0, start_mask = 0;  // the prefix's bytes as 8 read from memory, their bits
  std::uint32_t count = 0, digits = 1;

  explicit counted_name(std::string_view prefix_text)
      : size(prefix_text.size() + 1), prefix(prefix_text.size()) {
    std::memcpy(text, prefix_text.data(), prefix);
    std::memcpy(&start, prefix_text.data(), prefix);
    const unsigned char ones[8] = {255, 255, 255, 255, 255, 255, 255, 255};
    std::memcpy(&start_mask, ones, prefix);
    text[size - 1] = '0';
    text[size] = ':';
  }
  std::string_view name() const { return std::string_view(text, size); }
  void count_up() {
    ++count;
    std::size_t k = size;
    while (text[k - 1] == '9') text[--k] = '0';
    if (k == prefix) {  // all nines: a digit more, 1 and zeros
      text[k] = '1';
      text[size++] = '0';
      text[size] = ':';
      ++digits;
    } else {
      ++text[k - 1];
    }
  }
};

// The last line read in place for a name, as read_numbered_lines notes it: a later line of the
// same prefix and digit count whose bytes are the same but for other digits in the same places
// has the same shape, and its numbers are read from the places noted with no further checks.
struct line_shape {
  // Each byte's range to the line's end: '0' to '9' where a digit is, else the byte itself;
  // past the end any byte.
  unsigned char low[64] = {}, high[64] = {};
  unsigned size = 0;              // the line's, without its end
  std::uint32_t name_digits = 0;  // 0 for no line yet
  decimal_places numbers;         // the places of its three numbers
};

// Lines for name read in place, one after another from the line at the start of text on, at
// most count of them: the numbers of the i-th in values[i], name counted up after each. Lines
// without the name's first character are passed over (no search for the name finds them), and
// a line that begins with the name is read in one pass where it has the common shape: the
// line's first colon right after the name, the next three after the three letters in order,
// right after each a number (a sign or none, 1 to 8 digits, and optionally a point and up to 7
// digits), and the name's first character nowhere else. The numbers are then those
// find_numbers_after gives for the line, and no search for a name with the same prefix and
// other digits finds the line. text holds the bytes from a line's start on, as many as can be
// read. Reading stops at a line of another shape or one that does not end within the 64 bytes
// looked at. Returns how many were read; end is then the place of the last one's line end (its
// CR or LF) in text. shape is the last line read in place with a name of this prefix (or
// none), updated for the next call.
std::size_t read_numbered_lines(std::string_view text, counted_name& name, const char (&letters)[4],
                                line_shape& shape, float (*values)[3], std::size_t count,
                                std::size_t& end);

}  // namespace zm::convert
