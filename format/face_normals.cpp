// Face normals: the average of the unit cross products at two corners of each face.

#include <cmath>
#include <stdexcept>

#include "common/console.h"
#include "format/mesh.h"

namespace {

// Each function evaluates its expression in double and stores the result as a float, so that
// every intermediate of the computation is a 32-bit float.
float_triple difference(const float_triple& a, const float_triple& b) {
  return {static_cast<float>(static_cast<double>(a[0]) - b[0]),
          static_cast<float>(static_cast<double>(a[1]) - b[1]),
          static_cast<float>(static_cast<double>(a[2]) - b[2])};
}

float_triple cross(const float_triple& a, const float_triple& b) {
  return {static_cast<float>(static_cast<double>(a[1]) * b[2] - static_cast<double>(a[2]) * b[1]),
          static_cast<float>(static_cast<double>(a[2]) * b[0] - static_cast<double>(a[0]) * b[2]),
          static_cast<float>(static_cast<double>(a[0]) * b[1] - static_cast<double>(a[1]) * b[0])};
}

float length(const float_triple& v) {
  double x = v[0], y = v[1], z = v[2];
  return static_cast<float>(std::sqrt(x * x + y * y + z * z));
}

float_triple divided(const float_triple& v, float d) {
  return {static_cast<float>(static_cast<double>(v[0]) / d),
          static_cast<float>(static_cast<double>(v[1]) / d),
          static_cast<float>(static_cast<double>(v[2]) / d)};
}

float_triple sum(const float_triple& a, const float_triple& b) {
  return {static_cast<float>(static_cast<double>(a[0]) + b[0]),
          static_cast<float>(static_cast<double>(a[1]) + b[1]),
          static_cast<float>(static_cast<double>(a[2]) + b[2])};
}

// (next corner - corner) x (previous corner - corner).
float_triple corner_product(const float_triple& corner, const float_triple& next,
                            const float_triple& previous) {
  return cross(difference(next, corner), difference(previous, corner));
}

}  // namespace

void compute_face_normals(converter_mesh& mesh, degenerate_faces report) {
  mesh.mesh_normals.assign(mesh.mesh_faces.size(), float_triple{0.0f, 0.0f, 0.0f});
  for (std::size_t f = 0; f < mesh.mesh_faces.size(); ++f) {
    const std::array<std::uint16_t, 4>& face = mesh.mesh_faces[f];
    int n = mesh.corners_per_face == 4 && face[3] != face[2] ? 4 : 3;
    // The corners are read in place: copies of them would cost more than the arithmetic.
    const float_triple* p[4];
    for (int c = 0; c < n; ++c) {
      if (face[c] >= mesh.mesh_vertices.size())
        throw std::out_of_range("face index not below the vertex count");
      p[c] = &mesh.mesh_vertices[face[c]];
    }

    float_triple n1 = corner_product(*p[0], *p[1], *p[n - 1]);
    float l1 = length(n1);
    float_triple n2 = corner_product(*p[n - 2], *p[n - 1], *p[n - 3]);
    float l2 = length(n2);

    float_triple normal{0.0f, 0.0f, 0.0f};
    if (l1 != 0.0f && l2 != 0.0f) {
      float_triple s = sum(divided(n1, l1), divided(n2, l2));
      normal = divided(s, 2.0f);
    } else if (l1 != 0.0f) {
      normal = divided(n1, l1);
    } else if (l2 != 0.0f) {
      normal = divided(n2, l2);
    } else if (report == degenerate_faces::warn) {
      console_warning("Could not normalize normal vector.");
    }
    mesh.mesh_normals[f] = normal;
  }
}
