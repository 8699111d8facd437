#include "convert/decimal.h"

#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

constexpr double POWERS_OF_TEN[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                    1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                    1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The general case: from_chars, or strtod where the value lies beyond the range of a double.
double slow_value(std::string_view text) {
  std::string_view unsigned_text = text.substr(text[0] == '+' || text[0] == '-' ? 1 : 0);
  double value = 0;
  std::from_chars_result r =
      std::from_chars(unsigned_text.data(), unsigned_text.data() + unsigned_text.size(), value);
  if (r.ec != std::errc{}) {
    std::string copy(unsigned_text);
    value = std::strtod(copy.c_str(), nullptr);
  }
  return text[0] == '-' ? -value : value;
}

}  // namespace

double decimal_value(std::string_view text) {
  // Fast path: at most 15 significant digits and a power of ten up to 22, both exact in a
  // double, so one multiplication or division rounds correctly.
  std::size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  std::uint64_t mantissa = 0;
  int significant = 0, scale = 0;
  bool point = false;
  for (; i < text.size(); ++i) {
    char c = text[i];
    if (c == '.') {
      point = true;
    } else if (is_digit(c)) {
      if (mantissa != 0 || c != '0') {
        if (++significant > 15) return slow_value(text);
        mantissa = mantissa * 10 + static_cast<std::uint64_t>(c - '0');
      }
      if (point) --scale;
    } else {
      break;  // the exponent
    }
  }
  if (i < text.size()) {
    ++i;
    bool exponent_negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) exponent_negative = text[i++] == '-';
    int exponent = 0;
    for (; i < text.size(); ++i) {
      if (exponent > 1000) return slow_value(text);
      exponent = exponent * 10 + (text[i] - '0');
    }
    scale += exponent_negative ? -exponent : exponent;
  }
  double value = static_cast<double>(mantissa);
  if (mantissa == 0) {
    value = 0;
  } else if (scale >= 0 && scale <= 22) {
    value *= POWERS_OF_TEN[scale];
  } else if (scale < 0 && scale >= -22) {
    value /= POWERS_OF_TEN[-scale];
  } else {
    return slow_value(text);
  }
  return negative ? -value : value;
}
