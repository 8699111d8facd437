#include "convert/decimal.h"

#include <charconv>
#include <cstdlib>
#include <string>

namespace zm::convert {

namespace {

// The general case: from_chars, or strtod where the value lies beyond the range of a double.
// A C++ library without from_chars for floating point (the web page's) takes strtod, which
// rounds to the nearest double as well.
double unsigned_slow_value(std::string_view digits) {
#if defined(__cpp_lib_to_chars)
  double value = 0;
  const std::from_chars_result r =
      std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (r.ec == std::errc{}) return value;
#endif
  const std::string copy(digits);
  return std::strtod(copy.c_str(), nullptr);
}

double slow_value(std::string_view text) {
  const double value = unsigned_slow_value(text.substr(text[0] == '+' || text[0] == '-' ? 1 : 0));
  return text[0] == '-' ? -value : value;
}

}  // namespace

double decimal_value(std::string_view text) {
  const char* const end = text.data() + text.size();
  const decimal_digits digits = scan_digits(text.data(), end);
  long exponent = 0;
  if (digits.end != end) exponent = scan_exponent(digits.end + 1, end).value;  // past E or e
  double value;
  return exact_decimal(digits, exponent, value) ? value : slow_value(text);
}

}  // namespace zm::convert
