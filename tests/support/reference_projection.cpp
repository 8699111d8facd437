/*
 * Walks the vertex list and writes the results for a selected vertex under its own index, so both
 * output arrays need room for count entries.
 */
#include "tests/support/reference_projection.h"

#include "viewer/fixed_point.h"

namespace zm::test_support {

using namespace zm::viewer;

void transform_vertices(const vec3* vertices, vec3* view_vertices, screen_point* screen_points,
                        const std::uint8_t* used, int count, std::int32_t tx, std::int32_t ty,
                        std::int32_t tz, const rotation_matrix& m) {
  for (int i = 0; i < count; ++i) {
    // A used byte of 2, say, skips the vertex just as 0 does.
    if (used[i] != 1) continue;
    const projected_vertex v = project_vertex(vertices[i], m, tx, ty, tz);
    view_vertices[i] = {v.x, v.y, v.z};
    screen_points[i] = {low16(v.sx), low16(v.sy)};
  }
}

}  // namespace zm::test_support
