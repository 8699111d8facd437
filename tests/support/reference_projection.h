#pragma once
// The projection of a list of vertices one by one through project_vertex, the reference of the
// viewer's tests for project_vertices.

#include <cstdint>

#include "viewer/geometry.h"
#include "viewer/object.h"

namespace zm::test_support {

using namespace zm::viewer;

struct screen_point {
  std::int16_t x = 0, y = 0;
  bool operator==(const screen_point&) const = default;
};

// For each of the first count vertices whose used byte is 1: rotates it by m, adds the offset,
// stores it in view_vertices and its perspective projection in screen_points (low 16 bits).
// Other entries keep what they held.
void transform_vertices(const vec3* vertices, vec3* view_vertices, screen_point* screen_points,
                        const std::uint8_t* used, int count, std::int32_t tx, std::int32_t ty,
                        std::int32_t tz, const rotation_matrix& m);

}  // namespace zm::test_support
