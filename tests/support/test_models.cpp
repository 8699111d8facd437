/*
 * Builds meshes as a vertex list plus faces that index into it. Both models hand their
 * quadrilaterals to add_quad, which keeps each one whole or splits it in two.
 */
#include "tests/support/test_models.h"

#include <cmath>

namespace zm::test_support {

using namespace zm::tools::model_writers;

namespace {

void add_quad(model_mesh& m, std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d,
              bool triangles) {
  if (triangles) {
    // The cut runs from a to c and both halves keep the winding: {0, 3, 2, 1} becomes {0, 3, 2}
    // and {0, 2, 1}.
    m.faces.push_back({a, b, c, NO_CORNER});
    m.faces.push_back({a, c, d, NO_CORNER});
  } else {
    m.faces.push_back({a, b, c, d});
  }
}

}  // namespace

model_mesh cube_model(float h, bool triangles) {
  model_mesh m;
  m.vertices = {{-h, -h, -h}, {h, -h, -h}, {h, h, -h}, {-h, h, -h},
                {-h, -h, h},  {h, -h, h},  {h, h, h},  {-h, h, h}};
  const std::uint32_t quads[6][4] = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4},
                                     {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}};
  for (const auto& q : quads) add_quad(m, q[0], q[1], q[2], q[3], triangles);
  return m;
}

model_mesh torus_test_mesh(int rings, int sides, double major, double minor, bool triangles) {
  model_mesh m;
  const double pi = std::acos(-1.0);
  for (int i = 0; i < rings; ++i) {
    for (int j = 0; j < sides; ++j) {
      // u runs around the z axis and v around the tube, with r the distance from the axis: major
      // 10 and minor 4 give 14 at v = 0 and 6 at v = pi.
      double u = 2 * pi * i / rings, v = 2 * pi * j / sides, r = major + minor * std::cos(v);
      m.vertices.push_back({float(std::round(r * std::cos(u))), float(std::round(r * std::sin(u))),
                            float(std::round(minor * std::sin(v)))});
    }
  }
  // The remainders close the surface in both directions: with 4 rings and 3 sides, at(4, 3) is
  // vertex 0 again.
  auto at = [&](int i, int j) { return std::uint32_t((i % rings) * sides + j % sides); };
  for (int i = 0; i < rings; ++i) {
    for (int j = 0; j < sides; ++j)
      add_quad(m, at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1), triangles);
  }
  return m;
}

}  // namespace zm::test_support
