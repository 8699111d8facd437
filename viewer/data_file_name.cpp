#include "viewer/data_file_name.h"

#include "common/text.h"

namespace zm::viewer {

using namespace zm::common;

std::string data_file_name(std::string_view typed) {
  // The whole name: a name longer than the originals' 255 characters is never cut to
  // another file's.
  std::string name = upper_string(typed);
  if (!contains(name, ".ZM")) name += ".ZM";
  return name;
}

}  // namespace zm::viewer
