#pragma once
// The model as zmimport holds it between the steps: positions and triangles of 32-bit
// indices into them, so that models far beyond the ZM limits can be read and reduced.

#include <array>
#include <cstdint>
#include <vector>

namespace zm::tools::zmimport {

using position = std::array<float, 3>;
using triangle = std::array<std::uint32_t, 3>;

struct triangle_mesh {
  std::vector<position> positions;
  std::vector<triangle> triangles;
};

// Whether the triangle's corners lie on one line: the cross product of two of its edges is
// zero, computed in double (exact on whole units below 2^16). A corner named twice is on a line.
inline bool corners_on_a_line(const triangle_mesh& mesh, const triangle& t) {
  const position &a = mesh.positions[t[0]], &b = mesh.positions[t[1]], &c = mesh.positions[t[2]];
  double u[3], v[3];
  for (int axis = 0; axis < 3; ++axis) {
    u[axis] = double(b[axis]) - a[axis];
    v[axis] = double(c[axis]) - a[axis];
  }
  return u[1] * v[2] == u[2] * v[1] && u[2] * v[0] == u[0] * v[2] && u[0] * v[1] == u[1] * v[0];
}

}  // namespace zm::tools::zmimport
