// Any bytes as a ZM file for zmexport: an object that passes the check gives OBJ text whose
// faces name only vertices that exist and normals that exist.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>

#include "tools/zmexport/obj_text.h"
#include "tools/zmexport/object_check.h"

using namespace zm::format;
using namespace zm::tools::zmexport;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  zm_object object;
  if (read_zm_object(data, size, object) != zm_read_result::ok) return 0;
  if (!object_problem(object).empty()) return 0;
  std::istringstream text(export_obj_text(object, "IN.ZM"));
  std::size_t vertices = 0, normals = 0;
  for (std::string line; std::getline(text, line);) {
    if (line.rfind("v ", 0) == 0) ++vertices;
    if (line.rfind("vn ", 0) == 0) ++normals;
    if (line.rfind("f ", 0) != 0) continue;
    std::istringstream corners(line.substr(2));
    for (std::string corner; corners >> corner;) {
      std::size_t v = std::stoul(corner);
      std::size_t slash = corner.find("//");
      if (v < 1 || v > vertices) std::abort();
      if (slash != std::string::npos && std::stoul(corner.substr(slash + 2)) > normals)
        std::abort();
    }
  }
  return 0;
}
