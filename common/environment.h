#pragma once
// The process's environment variables.

namespace zm::common {

// The value of the variable name, or null where it is unset (always in the page, which has no
// environment: web/web_support.cpp).
const char* environment_value(const char* name);

}  // namespace zm::common
