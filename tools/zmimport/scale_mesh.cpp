#include "tools/zmimport/scale_mesh.h"

#include <cmath>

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

bool scale_mesh(triangle_mesh& mesh, const scale_choice& choice, std::string& problem) {
  if (!all_finite(mesh)) {
    problem = "the model has coordinates that are not finite numbers";
    return false;
  }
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
