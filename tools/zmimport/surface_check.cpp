#include "tools/zmimport/surface_check.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace zm::tools::zmimport {

surface_counts count_surface(const triangle_mesh& mesh) {
  // Each edge as lower vertex << 33 | higher vertex << 1 | 1 where it runs lower to higher;
  // the importer's budget keeps vertex numbers far below 2^31.
  std::vector<std::uint64_t> edges;
  edges.reserve(mesh.triangles.size() * 3);
  for (const triangle& t : mesh.triangles) {
    if (t[0] == t[1] || t[1] == t[2] || t[0] == t[2]) continue;
    for (int i = 0; i < 3; ++i) {
      std::uint64_t from = t[i], to = t[(i + 1) % 3];
      edges.push_back(from < to ? from << 33 | to << 1 | 1 : to << 33 | from << 1);
    }
  }
  std::sort(edges.begin(), edges.end());
  surface_counts counts;
  for (std::size_t first = 0, end; first < edges.size(); first = end) {
    std::size_t forward = 0;
    for (end = first; end < edges.size() && edges[end] >> 1 == edges[first] >> 1; ++end)
      forward += edges[end] & 1;
    ++counts.edges;
    const std::size_t faces = end - first;
    if (faces == 1) ++counts.boundary_edges;
    if (faces >= 3) ++counts.crowded_edges;
    if (faces == 2 && forward != 1) ++counts.same_way_edges;
  }
  return counts;
}

}  // namespace zm::tools::zmimport
