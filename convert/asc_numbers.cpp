#include "convert/asc_numbers.h"

#include <algorithm>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "convert/decimal.h"

namespace {

// Membership in NUMBER_CHARS.
bool is_number_char(char c) { return is_digit(c) || c == '-' || c == '+' || c == '.'; }

// The general case of number_in: the whole run from start (a number character), converted.
// Kept out of line so that number_in's common path stays short.
[[gnu::noinline]] bool general_number(const char* start, const char* end, float& value) {
  const char* p = start;
  while (p != end && is_number_char(*p)) ++p;
  return parse_asc_number(std::string_view(start, static_cast<std::size_t>(p - start)), value);
}

// The first run of NUMBER_CHARS in [p, end), converted. The common shape (a sign, digits, a
// point and digits, then a character outside the run, within the fast path) is read in one
// pass; anything else goes to general_number, which gives the same value for it.
// Inlined into each caller: a call per number costs more than the common path itself.
[[gnu::always_inline]] inline bool number_in(const char* p, const char* end, float& value) {
  while (p != end && !is_number_char(*p)) ++p;
  if (p == end) return false;
  const decimal_digits digits = scan_digits(p, end);
  double v;
  if (digits.count == 0 || (digits.end != end && is_number_char(*digits.end)) ||
      !exact_decimal(digits, 0, v))
    return general_number(p, end, value);
  value = static_cast<float>(v);
  return true;
}

// Calls visit(i) for each position i, from from onward, where line holds the byte c, in
// order, until visit returns false. Sixteen bytes are compared at a time where the machine
// can; nothing outside the line is read.
template <class Visit>
void each_position(std::string_view line, std::size_t from, char c, Visit visit) {
#if defined(__SSE2__)
  const __m128i wanted = _mm_set1_epi8(c);
  for (std::size_t block = from; block < line.size(); block += 16) {
    const std::size_t left = line.size() - block;
    unsigned mask;
    if (left >= 16) {
      __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(line.data() + block));
      mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, wanted)));
    } else if (line.size() >= 16) {  // the last sixteen bytes of the line, shifted into place
      __m128i bytes =
          _mm_loadu_si128(reinterpret_cast<const __m128i*>(line.data() + line.size() - 16));
      mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, wanted))) >> (16 - left);
    } else {  // a line shorter than sixteen bytes
      for (std::size_t i = block; i < line.size(); ++i) {
        if (line[i] == c && !visit(i)) return;
      }
      return;
    }
    for (; mask != 0; mask &= mask - 1) {
      if (!visit(block + static_cast<std::size_t>(__builtin_ctz(mask)))) return;
    }
  }
#else
  for (std::size_t i = from; i < line.size(); ++i) {
    if (line[i] == c && !visit(i)) return;
  }
#endif
}

}  // namespace

std::size_t find_text(std::string_view line, std::string_view text) {
  // Each place of the first character, the others compared in place.
  if (text.empty()) return 0;
  std::size_t result = std::string_view::npos;
  each_position(line, 0, text[0], [&](std::size_t i) {
    if (line.size() - i < text.size()) return false;
    std::size_t k = 1;
    while (k < text.size() && line[i + k] == text[k]) ++k;
    if (k < text.size()) return true;
    result = i;
    return false;
  });
  return result;
}

bool parse_asc_number(std::string_view text, float& value) {
  const char* const end = text.data() + text.size();
  const decimal_digits digits = scan_digits(text.data(), end);
  // Anything after the front is a sign inside the number or a second point.
  if (digits.end != end || (digits.count == 0 && !digits.point)) return false;
  double v;
  if (!exact_decimal(digits, 0, v)) v = decimal_value(text);
  value = static_cast<float>(v);  // a lone point stands for 0
  return true;
}

bool find_number_after(std::string_view key, std::string_view line, float& value) {
  std::size_t at = find_text(line, key);
  // An empty key is found at 0 even in an empty line: then there is nothing to drop.
  const char* p = line.data() + (at == std::string_view::npos ? 0 : std::min(at + 1, line.size()));
  return number_in(p, line.data() + line.size(), value);
}

int find_numbers_after(const char (&letters)[4], std::string_view line, float (&values)[3]) {
  // The first occurrence of each key: the first colon with the key's letter before it.
  const char* const begin = line.data();
  const char* const end = begin + line.size();
  const char* at[3] = {begin, begin, begin};  // a missing key: the line's first number
  bool found[3] = {false, false, false};
  int missing = 3;
  each_position(line, 1, ':', [&](std::size_t i) {
    for (int k = 0; k < 3; ++k) {
      if (!found[k] && line[i - 1] == letters[k]) {
        found[k] = true;
        at[k] = begin + i;  // the key's first character dropped, its colon kept
        --missing;
      }
    }
    return missing > 0;
  });
  for (int k = 0; k < 3; ++k) {
    if (!number_in(at[k], end, values[k])) return k;
  }
  return 3;
}
