#include "tools/zmimport/scale_mesh.h"

#include <cmath>

namespace zm::tools::zmimport {

namespace {

bool all_finite(const triangle_mesh& mesh) {
  for (const triangle& t : mesh.triangles)
    for (std::uint32_t i : t)
      for (float c : mesh.positions[i])
        if (!std::isfinite(c)) return false;
  return true;
}

}  // namespace

float largest_coordinate(const triangle_mesh& mesh) {
  float largest = 0;
  for (const triangle& t : mesh.triangles)
    for (std::uint32_t i : t)
      for (float c : mesh.positions[i]) largest = std::fmax(largest, std::fabs(c));
  return largest;
}

void centre_mesh(triangle_mesh& mesh, bool whole_units) {
  if (mesh.triangles.empty()) return;
  float low[3], high[3];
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
  if (choice.centre) centre_mesh(mesh, choice.fit && choice.fit_to == 0);
  if (choice.fit) {
    double largest = largest_coordinate(mesh);
    if (choice.fit_to == 0 || largest == 0) return true;  // units kept; nothing to fit
    for (position& p : mesh.positions)
      for (float& c : p) c = static_cast<float>(double(c) * choice.fit_to / largest);
    return true;
  }
  for (position& p : mesh.positions)
    for (float& c : p) c = static_cast<float>(double(c) * choice.factor);
  if (!all_finite(mesh)) {
    problem = "the scaled coordinates do not fit in 32-bit floats";
    return false;
  }
  return true;
}

}  // namespace zm::tools::zmimport
