/*
 * Computes vertex positions and corner indices for a torus and a cube in double precision, leaving
 * rounding to the callers. Faces refer to vertices by their place in the list, so the order in
 * which positions are pushed is part of the contract, and triangles_of keeps the order of the
 * faces it splits.
 */
#include "format/sample_shapes.h"

#include <cmath>
#include <numbers>
#include <utility>

namespace zm::format {

namespace {

constexpr double PI = std::numbers::pi;

// The second remainder brings a negative i into 0..n-1 too: wrap(-1, 4) is 3. n must be above
// zero.
int wrap(int i, int n) { return (i % n + n) % n; }

}  // namespace

sample_model torus_model(std::string name, double centre, double radius, int around, int tube) {
  sample_model model{std::move(name), {}, {}};
  for (int i = 0; i < around; ++i) {
    double u = 2 * PI * i / around;
    for (int j = 0; j < tube; ++j) {
      double v = 2 * PI * j / tube;
      double r = centre + radius * std::cos(v);
      model.vertices.push_back({r * std::cos(u), r * std::sin(u), radius * std::sin(v)});
    }
  }
  // Closes the torus both ways without duplicate vertices: with around 150 and tube 100, at(150,
  // 0) is vertex 0 again.
  auto at = [&](int i, int j) { return wrap(i, around) * tube + wrap(j, tube); };
  // Increasing u then increasing v: (d/du x d/dv) points out of the tube.
  for (int i = 0; i < around; ++i) {
    for (int j = 0; j < tube; ++j)
      model.faces.push_back(quad_face(at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1)));
  }
  return model;
}

std::vector<std::array<double, 3>> cube_corners(double half) {
  std::vector<std::array<double, 3>> corners;
  for (int k = 0; k < 8; ++k)  // bit 0: x, bit 1: y, bit 2: z
    corners.push_back({k & 1 ? half : -half, k & 2 ? half : -half, k & 4 ? half : -half});
  return corners;
}

std::vector<std::array<double, 3>> standing_cube_corners(double half) {
  // The coordinates along (1, -1, 0), (1, 1, -2) and (1, 1, 1), each of length 1: a turn, so
  // the windings keep their sense.
  const double a = 1 / std::numbers::sqrt2, b = 1 / std::sqrt(6.0), c = 1 / std::numbers::sqrt3;
  std::vector<std::array<double, 3>> corners;
  // For half 50, corner 7 goes to (0, 0, 86.6) and corner 0 to (0, 0, -86.6).
  for (const std::array<double, 3>& p : cube_corners(half))
    corners.push_back({a * (p[0] - p[1]), b * (p[0] + p[1] - 2 * p[2]), c * (p[0] + p[1] + p[2])});
  return corners;
}

std::vector<std::array<int, 3>> triangles_of(const sample_model& model) {
  std::vector<std::array<int, 3>> triangles;
  for (const std::array<int, 4>& f : model.faces) {
    triangles.push_back({f[0], f[1], f[2]});
    // Equal third and fourth corners mark a triangle, whose second half would have no area.
    if (f[3] != f[2]) triangles.push_back({f[0], f[2], f[3]});
  }
  return triangles;
}

}  // namespace zm::format
