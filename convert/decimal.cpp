#include "convert/decimal.h"

#include <charconv>
#include <cstdlib>
#include <string>

namespace {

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
  const char* const end = text.data() + text.size();
  const decimal_digits digits = scan_digits(text.data(), end);
  long exponent = 0;
  if (digits.end != end) exponent = scan_exponent(digits.end + 1, end).value;  // past E or e
  double value;
  return exact_decimal(digits, exponent, value) ? value : slow_value(text);
}
