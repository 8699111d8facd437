/*
 * Formats the version line and ends a program that was asked for it.
 */
#include "common/version.h"

#include "common/console.h"
#include "common/runtime_error.h"

namespace zm::common {

std::string version_line(std::string_view program) {
  return std::string(program) + " (ZM tools) " + ZM_TOOLS_VERSION;
}

void answer_version(std::string_view program, int argc, char** argv) {
  // The count is tested first, so argv[1] is read only when present.
  if (argc != 2 || std::string_view(argv[1]) != "--version") return;
  console_line(version_line(program));
  end_program(0);
}

}  // namespace zm::common
