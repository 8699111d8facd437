#include "convert/asc_numbers.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "convert/decimal.h"

namespace {

constexpr double POWERS_OF_TEN[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                    1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                    1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// Below this a mantissa has at most 15 digits: exact in a double, as is each power of ten up
// to 1e22, so a single division rounds the decimal correctly.
constexpr std::uint64_t EXACT_MANTISSA = 1000000000000000;

// Membership in NUMBER_CHARS.
bool is_number_char(char c) { return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.'; }

unsigned digit_of(char c) { return static_cast<unsigned>(static_cast<unsigned char>(c)) - '0'; }

// Appends the run of decimal digits at p to mantissa (which wraps past 19 digits); returns
// the end of the run.
const char* append_digits(const char* p, const char* end, std::uint64_t& mantissa) {
  for (; p != end && digit_of(*p) <= 9; ++p) mantissa = mantissa * 10 + digit_of(*p);
  return p;
}

// The general case of number_in: the run from start (a number character), its syntax, and its
// value where it has at most 15 significant digits and 22 decimals, else the full conversion.
// Kept out of line so that number_in's common path stays short.
[[gnu::noinline]] bool general_number(const char* start, const char* end, float& value) {
  bool sign_inside = false, negative = false;
  int digits = 0, points = 0, significant = 0, decimals = 0;
  std::uint64_t mantissa = 0;
  const char* p = start;
  for (; p != end; ++p) {
    const char c = *p;
    const unsigned digit = digit_of(c);
    if (digit <= 9) {
      ++digits;
      if ((mantissa != 0 || digit != 0) && ++significant <= 15) mantissa = mantissa * 10 + digit;
      decimals += points;
    } else if (c == '.') {
      ++points;
    } else if (c == '-' || c == '+') {
      if (p != start) sign_inside = true;
      negative = c == '-';
    } else {
      break;
    }
  }
  if (sign_inside || points > 1 || digits + points == 0) return false;
  if (significant > 15 || decimals > 22)
    return parse_asc_number(std::string_view(start, static_cast<std::size_t>(p - start)), value);
  double v = static_cast<double>(mantissa);
  if (decimals > 0) v /= POWERS_OF_TEN[decimals];
  value = static_cast<float>(negative ? -v : v);
  return true;
}

// The first run of NUMBER_CHARS in [p, end), converted. The common shape (a sign, digits, a
// point and digits, then a character outside the run) is read in one pass; anything else goes
// to general_number, which gives the same value for the common shape.
// Inlined into each caller: a call per number costs more than the common path itself.
[[gnu::always_inline]] inline bool number_in(const char* p, const char* end, float& value) {
  while (p != end && !is_number_char(*p)) ++p;
  if (p == end) return false;
  const char* const start = p;
  const bool negative = *p == '-';
  if (*p == '-' || *p == '+') ++p;
  std::uint64_t mantissa = 0;
  const char* const whole = p;
  p = append_digits(p, end, mantissa);
  long digits = p - whole;
  int decimals = 0;
  if (p != end && *p == '.') {
    const char* const fraction = p + 1;
    p = append_digits(fraction, end, mantissa);
    decimals = static_cast<int>(p - fraction);
    digits += decimals;
  }
  // 19 digits cannot wrap the mantissa; then below EXACT_MANTISSA means at most 15
  // significant digits, the fast case of general_number, computed the same way.
  if (digits == 0 || digits > 19 || mantissa >= EXACT_MANTISSA ||
      (p != end && is_number_char(*p)))
    return general_number(start, end, value);
  double v = static_cast<double>(mantissa);
  if (decimals > 0) v /= POWERS_OF_TEN[decimals];
  value = static_cast<float>(negative ? -v : v);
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
      mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, wanted))) >>
             (16 - left);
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
  std::size_t i = text.size() > 0 && (text[0] == '+' || text[0] == '-') ? 1 : 0;
  std::size_t digits = 0, points = 0;
  for (std::size_t k = i; k < text.size(); ++k) {
    if (text[k] == '.') {
      ++points;
    } else if (text[k] >= '0' && text[k] <= '9') {
      ++digits;
    } else {
      return false;  // a sign inside the number
    }
  }
  if (points > 1 || digits + points == 0) return false;
  value = static_cast<float>(decimal_value(text));  // a lone point stands for 0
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
