/*
 * Measures a mesh and places it by one shift and one uniform scale. scale_mesh sets the order: it
 * refuses coordinates that are not finite, centres, and only then measures the extent, because the
 * shift changes it. The extent comes from the triangles' corners alone, yet the shift and scale
 * apply to every position, used or not. distance_vertex_for stands apart and expects coordinates
 * that are already whole.
 */
#include "tools/zmimport/scale_mesh.h"

#include <algorithm>
#include <cmath>

namespace zm::tools::zmimport {

namespace {

// Whether the corners use every position, each first in the order of the positions (as the
// joins leave them): then the positions stand for the corners.
bool used_in_order(const triangle_mesh& mesh) {
  // next is the lowest index not met so far. Triangles 0 1 2 and 2 1 3 over four positions end at
  // 4 and pass; a first corner of 1 fails at once, and an unused position leaves next short.
  std::uint32_t next = 0;
  for (const triangle& t : mesh.triangles)
    for (std::uint32_t i : t)
      if (i == next)
        ++next;
      else if (i > next)
        return false;
  return next == mesh.positions.size();
}

// Visits the position of each corner, or each position once where that stands for them; for
// what does not depend on how often or in which order.
template <typename Visit>
void visit_corners(const triangle_mesh& mesh, Visit visit) {
  if (used_in_order(mesh)) {
    for (const position& p : mesh.positions) visit(p);
    return;
  }
  for (const triangle& t : mesh.triangles)
    for (std::uint32_t i : t) visit(mesh.positions[i]);
}

// A position that no triangle uses may be infinite or NaN without failing this.
bool all_finite(const triangle_mesh& mesh) {
  bool finite = true;
  visit_corners(mesh, [&](const position& p) {
    finite &= std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2]);
  });
  return finite;
}

}  // namespace

float largest_coordinate(const triangle_mesh& mesh) {
  float largest = 0;
  visit_corners(mesh, [&](const position& p) {
    for (float c : p) largest = std::fmax(largest, std::fabs(c));
  });
  return largest;
}

double outer_radius(const triangle_mesh& mesh) {
  double largest = 0;
  visit_corners(mesh, [&](const position& p) {
    // Squares are taken in double, since a coordinate of 1e30 squares to 1e60, far beyond a 32-bit
    // float.
    largest = std::fmax(largest, double(p[0]) * p[0] + double(p[1]) * p[1] + double(p[2]) * p[2]);
  });
  return std::sqrt(largest);
}

distance_vertex distance_vertex_for(const triangle_mesh& mesh) {
  std::int64_t largest_square = 0;
  float largest_positive = 0;
  for (const position& p : mesh.positions) {
    std::int64_t square = 0;
    for (float c : p) {
      square += std::int64_t(c) * std::int64_t(c);
      largest_positive = std::fmax(largest_positive, c);
    }
    largest_square = std::max(largest_square, square);
  }
  // The root is cut to an integer, then stepped to the smallest radius whose square reaches
  // largest_square: for (3, 1, 0) the square is 10 and 3 becomes 4. As 3 is below 4, the extra
  // vertex is needed; (5, 0, 0) gives 5 and needs none.
  auto radius = static_cast<std::int64_t>(std::sqrt(double(largest_square)));
  while (radius * radius > largest_square) --radius;
  while (radius * radius < largest_square) ++radius;
  return {radius, largest_positive < float(radius)};
}

void centre_mesh(triangle_mesh& mesh, bool whole_units) {
  if (mesh.triangles.empty()) return;
  float low[3], high[3];
  // The box starts at a real corner, not at zero, which would pull the origin into the box of a
  // model lying away from it.
  for (int axis = 0; axis < 3; ++axis)
    low[axis] = high[axis] = mesh.positions[mesh.triangles[0][0]][axis];
  for (const triangle& t : mesh.triangles) {
    for (std::uint32_t i : t) {
      for (int axis = 0; axis < 3; ++axis) {
        low[axis] = std::fmin(low[axis], mesh.positions[i][axis]);
        high[axis] = std::fmax(high[axis], mesh.positions[i][axis]);
      }
    }
  }
  double centre[3];
  for (int axis = 0; axis < 3; ++axis) {
    centre[axis] = (double(low[axis]) + high[axis]) / 2;
    // A box from 0 to 5 has its centre at 2.5, rounded to 2, and becomes -2 to 3; its new centre
    // 0.5 rounds to 0.
    if (whole_units) centre[axis] = std::nearbyint(centre[axis]);
  }
  for (position& p : mesh.positions)
    for (int axis = 0; axis < 3; ++axis) p[axis] = static_cast<float>(p[axis] - centre[axis]);
}

bool scale_mesh(triangle_mesh& mesh, const scale_choice& choice, std::string& problem) {
  if (!all_finite(mesh)) {
    problem = "the model has coordinates that are not finite numbers";
    return false;
  }
  const bool keep_units = choice.mode == scale_mode::fit && choice.fit_to == 0;
  if (choice.centre) centre_mesh(mesh, keep_units);
  if (choice.mode != scale_mode::factor) {
    const bool radius = choice.mode == scale_mode::radius;
    const double target = radius ? LARGEST_EXACT_RADIUS : choice.fit_to;
    const double extent = radius ? outer_radius(mesh) : largest_coordinate(mesh);
    // An extent of 0 means every corner is at the origin, and dividing by it would give NaN.
    if (keep_units || extent == 0) return true;  // units kept; nothing to fit
    // Multiplying before dividing keeps the largest coordinate exact in fit mode: 24 bits times at
    // most 15 fit in a double, so the division returns fit_to itself.
    for (position& p : mesh.positions)
      for (float& c : p) c = static_cast<float>(double(c) * target / extent);
    return true;
  }
  for (position& p : mesh.positions)
    for (float& c : p) c = static_cast<float>(double(c) * choice.factor);
  // A large factor can take finite input out of float range; the mesh is already changed when this
  // fails.
  if (!all_finite(mesh)) {
    problem = "the scaled coordinates do not fit in 32-bit floats";
    return false;
  }
  return true;
}

}  // namespace zm::tools::zmimport
