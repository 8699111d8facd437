#pragma once
// The process's environment variables, and the limits it runs under.

#include <string>

namespace zm::common {

// The value of the variable name, or null where it is unset (always in the page, which has no
// environment: web/web_support.cpp).
const char* environment_value(const char* name);

// Why memory ran out, as far as the system tells: "the address space is limited to 512 MB"
// where such a limit is set, else "the system has none left to give". Not in the page.
std::string memory_limit_note();

}  // namespace zm::common
