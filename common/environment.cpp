#include "common/environment.h"

#include <cstdlib>

namespace zm::common {

const char* environment_value(const char* name) { return std::getenv(name); }

}  // namespace zm::common
