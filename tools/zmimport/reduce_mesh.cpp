#include "tools/zmimport/reduce_mesh.h"

#include <meshoptimizer.h>

#include <algorithm>

#include "tools/zmimport/vertex_merge.h"
#include "tools/zmimport/weld_mesh.h"

namespace zm::tools::zmimport {

static_assert(sizeof(triangle) == 3 * sizeof(unsigned) && sizeof(position) == 3 * sizeof(float),
              "the simplifier reads triangles and positions as flat arrays");

namespace {

// Error bounds tried in turn, relative to the model's extent: 1 %, 10 %, then any deformation
// the topology allows.
constexpr float ERROR_BOUNDS[] = {0.01f, 0.1f, 1.0f};
// Attempts at a smaller face target when the vertices stay above their limit.
constexpr int VERTEX_ATTEMPTS = 8;

const unsigned* index_data(const triangle_mesh& mesh) {
  return mesh.triangles.empty() ? nullptr : mesh.triangles.front().data();
}

const float* position_data(const triangle_mesh& mesh) {
  return mesh.positions.empty() ? nullptr : mesh.positions.front().data();
}

std::size_t used_vertices(const triangle_mesh& mesh) {
  std::vector<bool> used(mesh.positions.size());
  std::size_t count = 0;
  for (const triangle& t : mesh.triangles)
    for (std::uint32_t v : t)
      if (!used[v]) used[v] = true, ++count;
  return count;
}

// The source reduced to at most target_faces triangles, on its positions.
triangle_mesh reduce(const triangle_mesh& source, std::size_t target_faces, simplify_result& r) {
  std::size_t index_count = source.triangles.size() * 3;
  std::vector<unsigned> kept(index_count);
  std::size_t count = index_count;
  r.sloppy = false;
  for (float bound : ERROR_BOUNDS) {
    count = meshopt_simplify(kept.data(), index_data(source), index_count, position_data(source),
                             source.positions.size(), sizeof(position), target_faces * 3, bound, 0,
                             &r.error);
    if (count <= target_faces * 3) break;
  }
  if (count > target_faces * 3) {
    r.sloppy = true;
    count = meshopt_simplifySloppy(kept.data(), index_data(source), index_count,
                                   position_data(source), source.positions.size(), sizeof(position),
                                   target_faces * 3, 1.0f, &r.error);
  }
  triangle_mesh out;
  out.positions = source.positions;
  out.triangles.resize(std::min(count, target_faces * 3) / 3);
  for (std::size_t t = 0; t < out.triangles.size(); ++t)
    out.triangles[t] = {kept[3 * t], kept[3 * t + 1], kept[3 * t + 2]};
  // Collapsed edges leave faces that repeat a vertex, lie flat on a line or fold back onto a
  // face that is already there (two faces back to back).
  r.dropped = {};
  r.dropped.repeating = drop_repeating_triangles(out);
  r.dropped.collinear = drop_collinear_triangles(out);
  r.dropped.duplicate = drop_duplicate_triangles(out);
  return out;
}

}  // namespace

triangle_mesh reduce_to_limits(const triangle_mesh& start, std::size_t max_faces,
                               std::size_t max_vertices, simplify_result& r) {
  triangle_mesh out;
  std::size_t target = std::min(start.triangles.size(), max_faces);
  for (int attempt = 0; attempt < VERTEX_ATTEMPTS && target > 0; ++attempt) {
    out = reduce(start, target, r);
    std::size_t used = used_vertices(out);
    if (used <= max_vertices) break;
    // Aim lower in proportion to the vertex excess, with some margin.
    target = std::min(target - 1, target * max_vertices / used * 9 / 10);
  }
  if (used_vertices(out) > max_vertices) out.triangles.clear();
  return out;
}

}  // namespace zm::tools::zmimport
