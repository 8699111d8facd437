#include "tools/zmimport/vertex_merge.h"

#include <cstdint>
#include <limits>

#include "format/vertex_index.h"

namespace zm::tools::zmimport {

using namespace zm::format;

namespace {

constexpr std::uint32_t NONE = std::numeric_limits<std::uint32_t>::max();

}  // namespace

void merge_equal_positions(triangle_mesh& mesh) {
  vertex_index index(mesh.positions.size());
  std::vector<std::uint32_t> merged_of(mesh.positions.size(), NONE);
  std::vector<position> merged;
  for (triangle& t : mesh.triangles) {
    for (std::uint32_t& corner : t) {
      std::uint32_t& known = merged_of[corner];
      if (known == NONE) {
        known =
            static_cast<std::uint32_t>(find_or_add_vertex(index, merged, mesh.positions[corner]));
      }
      corner = known;
    }
  }
  mesh.positions = std::move(merged);
}

std::size_t drop_repeating_triangles(triangle_mesh& mesh) {
  std::size_t kept = 0;
  for (const triangle& t : mesh.triangles) {
    if (t[0] != t[1] && t[1] != t[2] && t[0] != t[2]) mesh.triangles[kept++] = t;
  }
  std::size_t dropped = mesh.triangles.size() - kept;
  mesh.triangles.resize(kept);
  return dropped;
}

bool every_triangle_on_a_line(const triangle_mesh& mesh) {
  for (const triangle& t : mesh.triangles) {
    const position &a = mesh.positions[t[0]], &b = mesh.positions[t[1]], &c = mesh.positions[t[2]];
    double u[3], v[3];
    for (int axis = 0; axis < 3; ++axis) {
      u[axis] = double(b[axis]) - a[axis];
      v[axis] = double(c[axis]) - a[axis];
    }
    if (u[1] * v[2] != u[2] * v[1] || u[2] * v[0] != u[0] * v[2] || u[0] * v[1] != u[1] * v[0])
      return false;
  }
  return true;
}

void compact_positions(triangle_mesh& mesh) {
  std::vector<std::uint32_t> renumbered(mesh.positions.size(), NONE);
  std::vector<position> used;
  for (triangle& t : mesh.triangles) {
    for (std::uint32_t& corner : t) {
      if (renumbered[corner] == NONE) {
        renumbered[corner] = static_cast<std::uint32_t>(used.size());
        used.push_back(mesh.positions[corner]);
      }
      corner = renumbered[corner];
    }
  }
  mesh.positions = std::move(used);
}

}  // namespace zm::tools::zmimport
