/*
 * Judges a triangle surface by how many faces use each edge, which way they run it, and how many
 * faces turn against the original surface. Edges become sorted integer keys, so equal edges lie
 * side by side and one pass tallies them. Edge lists and normals are plain values that a caller
 * can compute once and reuse.
 */
#include "tools/zmimport/surface_check.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace zm::tools::zmimport {

std::vector<std::uint64_t> sorted_edges(const triangle_mesh& mesh) {
  // Sorted by the lower vertex through a count of the edges at each, then each vertex's few
  // by the rest of the key; the importer's budget keeps vertex numbers far below 2^31.
  std::vector<std::uint32_t> first(mesh.positions.size() + 1, 0);
  for (const triangle& t : mesh.triangles) {
    if (t[0] == t[1] || t[1] == t[2] || t[0] == t[2]) continue;
    for (int i = 0; i < 3; ++i) ++first[std::min(t[i], t[(i + 1) % 3]) + 1];
  }
  // Counts were stored one slot up, so the running sum makes first[v] the start of v's block and
  // first[v + 1] its end: 2 edges at vertex 0 and 3 at vertex 1 turn 0, 2, 3 into 0, 2, 5.
  for (std::size_t v = 1; v < first.size(); ++v) first[v] += first[v - 1];
  std::vector<std::uint32_t> rest(first.back());
  std::vector<std::uint32_t> next(first.begin(), first.end() - 1);
  for (const triangle& t : mesh.triangles) {
    // Must skip the same triangles as the counting pass, or writes would run past their blocks.
    if (t[0] == t[1] || t[1] == t[2] || t[0] == t[2]) continue;
    for (int i = 0; i < 3; ++i) {
      std::uint32_t from = t[i], to = t[(i + 1) % 3];
      // An edge run from 3 to 5 stores 11 in vertex 3's block, and one from 5 to 3 stores 10.
      rest[next[std::min(from, to)]++] = from < to ? to << 1 | 1 : from << 1;
    }
  }
  std::vector<std::uint64_t> edges(rest.size());
  for (std::size_t v = 0; v + 1 < first.size(); ++v) {
    std::uint32_t *begin = rest.data() + first[v], *end = rest.data() + first[v + 1];
    std::sort(begin, end);
    for (std::uint32_t* e = begin; e != end; ++e)
      edges[e - rest.data()] = std::uint64_t(v) << 33 | *e;
  }
  return edges;
}

surface_counts count_sorted_edges(const std::vector<std::uint64_t>& edges) {
  surface_counts counts;
  for (std::size_t first = 0, end; first < edges.size(); first = end) {
    std::size_t forward = 0;
    // The shift drops the direction bit, so both directions of an edge fall in one group.
    for (end = first; end < edges.size() && edges[end] >> 1 == edges[first] >> 1; ++end)
      forward += edges[end] & 1;
    ++counts.edges;
    const std::size_t faces = end - first;
    if (faces == 1) ++counts.boundary_edges;
    if (faces >= 3) ++counts.crowded_edges;
    // Neighbours wound alike run their shared edge in opposite directions, giving forward 1; 0 or
    // 2 means one is turned.
    if (faces == 2 && forward != 1) ++counts.same_way_edges;
  }
  return counts;
}

surface_counts count_surface(const triangle_mesh& mesh) {
  return count_sorted_edges(sorted_edges(mesh));
}

namespace {

std::array<double, 3> face_cross(const triangle_mesh& mesh, const triangle& t) {
  const position &p0 = mesh.positions[t[0]], &p1 = mesh.positions[t[1]], &p2 = mesh.positions[t[2]];
  double a[3], b[3];
  // Widening before subtracting avoids rounding the difference to float.
  for (int i = 0; i < 3; ++i) a[i] = double(p1[i]) - p0[i], b[i] = double(p2[i]) - p0[i];
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

}  // namespace

std::vector<std::array<double, 3>> corner_normals(const triangle_mesh& mesh) {
  std::vector<std::array<double, 3>> normals(mesh.positions.size());
  for (const triangle& t : mesh.triangles) {
    std::array<double, 3> n = face_cross(mesh, t);
    for (std::uint32_t v : t)
      for (int i = 0; i < 3; ++i) normals[v][i] += n[i];
  }
  return normals;
}

std::array<double, 3> surface_normal(const std::vector<std::array<double, 3>>& normals,
                                     const triangle& t) {
  std::array<double, 3> sum{};
  for (std::uint32_t v : t)
    for (int i = 0; i < 3; ++i) sum[i] += normals[v][i];
  return sum;
}

std::size_t count_folded_faces(const triangle_mesh& original, const std::vector<triangle>& faces) {
  return count_folded_faces(original, corner_normals(original), faces);
}

std::size_t count_folded_faces(const triangle_mesh& original,
                               const std::vector<std::array<double, 3>>& normals,
                               const std::vector<triangle>& faces) {
  std::size_t folded = 0;
  for (const triangle& t : faces) {
    std::array<double, 3> n = face_cross(original, t), s = surface_normal(normals, t);
    // Only the sign matters, so neither vector is normalised. A face without area gives 0 and is
    // not counted.
    if (n[0] * s[0] + n[1] * s[1] + n[2] * s[2] < 0) ++folded;
  }
  return folded;
}

}  // namespace zm::tools::zmimport
