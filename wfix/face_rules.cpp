/*
 * Picks the face the sort starts from, turns it outward and tests two faces for a shared edge,
 * indexing vertices unchecked because parse_object_records has already refused any index out of
 * range.
 */
#include "wfix/face_rules.h"

#include <cstdint>

namespace zm::wfix {

using namespace zm::common;
using namespace zm::format;

std::optional<std::size_t> find_seed_face(const wfix_object& object) {
  std::optional<std::size_t> seed;
  std::int64_t best = 0;  // squared length of the corner sum: three times the distance, squared
  for (std::size_t i = 0; i < object.faces.size(); ++i) {
    std::int64_t sum[3] = {0, 0, 0};
    for (std::uint16_t index : object.faces[i]) {
      for (int axis = 0; axis < 3; ++axis) sum[axis] += object.vertices[index][axis];
    }
    // A corner sum can reach 98304 on an axis and its square about 9.7e9, too large for 32 bits.
    std::int64_t length = sum[0] * sum[0] + sum[1] * sum[1] + sum[2] * sum[2];
    if (length > best) {
      best = length;
      seed = i;
    }
  }
  return seed;
}

void orient_seed_face(wfix_object& object, std::size_t seed) {
  const zm_triple& normal = object.face_normals[seed];
  bool outward = true;
  for (std::uint16_t index : object.faces[seed]) {
    const zm_triple& corner = object.vertices[index];
    std::int64_t dot = 0;
    for (int axis = 0; axis < 3; ++axis)
      dot += static_cast<std::int64_t>(normal[axis]) * corner[axis];
    if (dot < 0) outward = false;
  }
  if (!outward) flip_face(object, seed, 0, 2);
}

bool is_edge_neighbour(const wfix_face& candidate, const wfix_face& current) {
  int missing = 0;
  int positions[3];
  int found = 0;
  for (std::uint16_t index : candidate) {
    int position = -1;
    for (int p = 0; p < 3; ++p) {
      if (current[p] == index) position = p;  // the last one wins
    }
    if (position < 0) {
      ++missing;
    } else {
      positions[found++] = position;
    }
  }
  // One missing index means positions[0] and positions[1] are both filled. Current 4, 7, 9 with
  // candidate 4, 4, 2 gives positions 0 and 0: one shared corner, no edge.
  return missing == 1 && positions[0] != positions[1];
}

}  // namespace zm::wfix
