#pragma once
// A name as a message line shows it: control characters (a newline, a tab, an escape) written
// as C escapes, so that a name never splits or colours the one line that names it. Every other
// byte, a backslash too, stays as it is.

#include <string>
#include <string_view>

namespace zm::common {

// name with \n, \r, \t and the other bytes below 32 and 127 written as "\n", "\r", "\t" and
// "\xHH"; a name without them comes back unchanged.
std::string shown_name(std::string_view name);

}  // namespace zm::common
