#pragma once
// The converters' number parser. A reader checks its own grammar (what it accepts, what ends a
// number) with scan_digits and scan_exponent, then takes the value from exact_decimal where
// that holds and from decimal_value otherwise. Every value is the decimal correctly rounded to
// a double, as strtod would give it; the readers then round it to a 32-bit float.
// The scanners are inline: the readers call them for every number of a file. The common
// shapes have fast entry points in decimal_fast.h (short_decimal for FACECONV, placed_decimals
// for TRICONV), each equal to exact_decimal or declining to the path here.

#include <cstdint>
#include <string_view>

namespace zm::convert {

// The value of a digit character; above 9 for every other byte.
inline constexpr unsigned digit_value(char c) {
  return static_cast<unsigned>(static_cast<unsigned char>(c)) - '0';
}

inline constexpr bool is_digit(char c) { return digit_value(c) <= 9; }

inline constexpr double POWERS_OF_TEN[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                           1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                           1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// Below this a mantissa has at most 15 digits: exact in a double, as is each power of ten up
// to 1e22, so one multiplication or division rounds the decimal correctly.
inline constexpr std::uint64_t EXACT_MANTISSA = 1000000000000000;

// The value of eight digits held one a byte as their values 0 to 9, the first (the highest)
// in the lowest byte: pairs, then fours, then the eight summed by multiplications.
inline constexpr std::uint64_t eight_digit_value(std::uint64_t w) {
  w = w * 10 + (w >> 8);  // each pair of digits in its lower byte
  return ((w & 0x000000FF000000FF) * (100 + (1000000ull << 32)) +
          ((w >> 16) & 0x000000FF000000FF) * (1 + (10000ull << 32))) >>
         32;
}

// The front of a number: an optional sign, digits, and optionally a point and digits.
struct decimal_digits {
  const char* end;         // the first character after them
  std::uint64_t mantissa;  // all digits read as one integer; wraps past 19 digits
  long count;              // digits read, both sides of the point
  int decimals;            // digits after the point
  bool negative;
  bool point;
};

// Appends the run of digits at p to mantissa; returns the end of the run. The sum is kept in
// a local: the bytes read could alias the caller's mantissa, which would then be stored for
// every digit.
[[gnu::always_inline]] inline const char* append_digits(const char* p, const char* end,
                                                        std::uint64_t& mantissa) {
  std::uint64_t sum = mantissa;
  for (; p != end && is_digit(*p); ++p) sum = sum * 10 + digit_value(*p);
  mantissa = sum;
  return p;
}

// Scans the front of a number at p (none at all where p holds no sign, digit or point).
[[gnu::always_inline]] inline decimal_digits scan_digits(const char* p, const char* end) {
  decimal_digits d{p, 0, 0, 0, false, false};
  if (p != end && (*p == '-' || *p == '+')) d.negative = *p++ == '-';
  const char* const whole = p;
  p = append_digits(p, end, d.mantissa);
  d.count = p - whole;
  if (p != end && *p == '.') {
    d.point = true;
    const char* const fraction = p + 1;
    p = append_digits(fraction, end, d.mantissa);
    d.decimals = static_cast<int>(p - fraction);
    d.count += d.decimals;
  }
  d.end = p;
  return d;
}

// The digits of an exponent (after its letter): an optional sign and digits.
struct decimal_exponent {
  const char* end;  // the first character after them
  long value;       // signed; held at EXPONENT_LIMIT in size beyond it
  long count;       // digits read
};

inline constexpr long EXPONENT_LIMIT = 100000;

[[gnu::always_inline]] inline decimal_exponent scan_exponent(const char* p, const char* end) {
  bool negative = false;
  if (p != end && (*p == '-' || *p == '+')) negative = *p++ == '-';
  const char* const digits = p;
  long value = 0;
  for (; p != end && is_digit(*p); ++p) {
    if (value < EXPONENT_LIMIT) value = value * 10 + digit_value(*p);
  }
  if (value > EXPONENT_LIMIT) value = EXPONENT_LIMIT;
  return {p, negative ? -value : value, p - digits};
}

// The fast path: the value of d times ten to the power exponent, where the mantissa has at
// most 15 digits and the power of ten lies within 1e-22 to 1e22. False, value untouched,
// otherwise.
[[gnu::always_inline]] inline bool exact_decimal(const decimal_digits& d, long exponent,
                                                 double& value) {
  // 19 digits cannot wrap the mantissa; below EXACT_MANTISSA it then has 15 significant ones.
  if (d.count > 19 || d.mantissa >= EXACT_MANTISSA) return false;
  // Without an exponent the scale is -decimals, from -19 to 0: in range, never a product.
  const long scale = exponent - d.decimals;
  if (exponent != 0 && (scale < -22 || scale > 22)) return false;
  double v = static_cast<double>(d.mantissa);
  if (scale < 0)
    v /= POWERS_OF_TEN[-scale];
  else if (exponent != 0)
    v *= POWERS_OF_TEN[scale];  // times 1 for a scale of 0
  value = d.negative ? -v : v;
  return true;
}

// The value of any number text already checked by a reader: the front of scan_digits with at
// least one digit or a point, then optionally an exponent letter and scan_exponent's digits.
// Beyond the fast path, from_chars (or strtod beyond the range of a double).
double decimal_value(std::string_view text);

}  // namespace zm::convert
