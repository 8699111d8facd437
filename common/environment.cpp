/*
 * Looks up environment variables and words the soft address-space limit for an out-of-memory
 * message.
 */
#include "common/environment.h"

#include <sys/resource.h>

#include <cstdlib>

namespace zm::common {

const char* environment_value(const char* name) { return std::getenv(name); }

std::string memory_limit_note() {
  rlimit limit;
  // The limit in bytes is shifted down to whole mebibytes: 536870912 gives 512.
  if (getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
    return "the address space is limited to " + std::to_string(limit.rlim_cur >> 20) + " MB";
  return "the system has none left to give";
}

}  // namespace zm::common
