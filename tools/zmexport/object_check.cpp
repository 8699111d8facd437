/*
 * Names the first thing that keeps an object from being written as OBJ, the face layout before the
 * indices; an empty string means nothing was found.
 */
#include "tools/zmexport/object_check.h"

namespace zm::tools::zmexport {

using namespace zm::format;

std::string object_problem(const zm_object& object) {
  if (object.face_count == 0) return {};
  int k = object.vertices_per_face;
  if (k != 3 && k != 4)
    return "has " + std::to_string(k) + " indices per face; only 3 and 4 are known";
  std::size_t vertex_count = object.vertices.size();
  for (std::size_t i = 0; i < object.face_indices.size(); ++i) {
    // Counted from 0: with k = 4, index 9 belongs to face 2.
    if (object.face_indices[i] >= vertex_count)
      return "face " + std::to_string(i / k) + " uses vertex " +
             std::to_string(object.face_indices[i]) + ", but the object has " +
             std::to_string(vertex_count) + " vertices";
  }
  return {};
}

}  // namespace zm::tools::zmexport
