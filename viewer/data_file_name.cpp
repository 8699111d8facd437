#include "viewer/data_file_name.h"

#include "common/text.h"

namespace zm::viewer {

using namespace zm::common;

std::string data_file_name(std::string_view typed) {
  std::string name = upper_string(typed.substr(0, MAX_TEXT));
  if (!contains(name, ".ZM")) name += ".ZM";
  return name;
}

}  // namespace zm::viewer
