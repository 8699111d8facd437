#pragma once
// The value of a decimal number already checked by a reader's syntax: an optional sign,
// digits with at most one decimal point (at least one digit), an optional exponent of E or e,
// an optional sign and digits. Correctly rounded to a double, as strtod would give it.

#include <string_view>

double decimal_value(std::string_view text);
