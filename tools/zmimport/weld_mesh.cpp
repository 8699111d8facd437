#include "tools/zmimport/weld_mesh.h"

#include <algorithm>
#include <cstdint>
#include <unordered_set>

#include "format/mesh.h"
#include "tools/zmimport/vertex_merge.h"

namespace {

struct triangle_hash {
  std::size_t operator()(const triangle& t) const {
    std::uint64_t h = t[0];
    h = h * 0x9E3779B97F4A7C15u ^ t[1];
    h = h * 0x9E3779B97F4A7C15u ^ t[2];
    return static_cast<std::size_t>(h ^ (h >> 29));
  }
};

template <typename Drop>
std::size_t remove_triangles(triangle_mesh& mesh, Drop drop) {
  std::size_t kept = 0;
  for (const triangle& t : mesh.triangles)
    if (!drop(t)) mesh.triangles[kept++] = t;
  std::size_t dropped = mesh.triangles.size() - kept;
  mesh.triangles.resize(kept);
  return dropped;
}

}  // namespace

void round_positions(triangle_mesh& mesh) {
  for (position& p : mesh.positions) {
    for (float& c : p) {
      std::int16_t whole = 0;
      round_to_int16(c, whole);
      c = whole;
    }
  }
}

std::size_t drop_collinear_triangles(triangle_mesh& mesh) {
  return remove_triangles(mesh, [&](const triangle& t) {
    const position &a = mesh.positions[t[0]], &b = mesh.positions[t[1]], &c = mesh.positions[t[2]];
    // On whole units below 2^16 every difference and product is exact in double.
    double u[3], v[3];
    for (int axis = 0; axis < 3; ++axis) {
      u[axis] = double(b[axis]) - a[axis];
      v[axis] = double(c[axis]) - a[axis];
    }
    return u[1] * v[2] == u[2] * v[1] && u[2] * v[0] == u[0] * v[2] && u[0] * v[1] == u[1] * v[0];
  });
}

std::size_t drop_duplicate_triangles(triangle_mesh& mesh) {
  std::unordered_set<triangle, triangle_hash> seen;
  seen.reserve(mesh.triangles.size());
  return remove_triangles(mesh, [&](const triangle& t) {
    triangle key = t;
    std::sort(key.begin(), key.end());
    return !seen.insert(key).second;
  });
}

weld_result weld_rounded_mesh(triangle_mesh& mesh) {
  weld_result r;
  compact_positions(mesh);
  std::size_t before = mesh.positions.size();
  merge_equal_positions(mesh);
  r.joined = before - mesh.positions.size();
  r.dropped.repeating = drop_repeating_triangles(mesh);
  r.dropped.collinear = drop_collinear_triangles(mesh);
  r.dropped.duplicate = drop_duplicate_triangles(mesh);
  compact_positions(mesh);
  return r;
}
