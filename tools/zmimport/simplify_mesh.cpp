#include "tools/zmimport/simplify_mesh.h"

#include <meshoptimizer.h>

#include <algorithm>
#include <string>

#include "tools/zmimport/collapse_edges.h"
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

simplify_result simplify_mesh(triangle_mesh& mesh, std::size_t max_faces,
                              std::size_t max_vertices) {
  simplify_result r;
  if (mesh.triangles.size() <= max_faces && mesh.positions.size() <= max_vertices) return r;
  r.simplified = true;
  const std::vector<std::uint64_t> edges = sorted_edges(mesh);
  const std::vector<std::array<double, 3>> normals = corner_normals(mesh);
  r.before = count_sorted_edges(edges);
  collapse_result collapsed = collapse_edges(mesh, edges, normals, max_faces, max_vertices);
  triangle_mesh out{mesh.positions, std::move(collapsed.triangles)};
  r.error = collapsed.error;
  r.kept_faces = out.triangles.size();
  r.kept_vertices = collapsed.vertices;
  r.fell_short = r.kept_faces > max_faces || r.kept_vertices > max_vertices;
  if (r.fell_short) {
    // The old road, from where the surface-keeping collapses stopped.
    const triangle_mesh start = std::move(out);
    std::size_t target = std::min(start.triangles.size(), max_faces);
    for (int attempt = 0; attempt < VERTEX_ATTEMPTS && target > 0; ++attempt) {
      out = reduce(start, target, r);
      std::size_t used = used_vertices(out);
      if (used <= max_vertices) break;
      // Aim lower in proportion to the vertex excess, with some margin.
      target = std::min(target - 1, target * max_vertices / used * 9 / 10);
    }
    r.error = std::max(r.error, collapsed.error);
    if (used_vertices(out) > max_vertices) out.triangles.clear();
  }
  r.folded = count_folded_faces(mesh, normals, out.triangles);
  r.folded_before = count_folded_faces(mesh, normals, mesh.triangles);
  compact_positions(out);
  r.after = count_surface(out);
  mesh = std::move(out);
  return r;
}

std::string surface_warning(const std::string& name, const simplify_result& r) {
  if (!r.after.worse_than(r.before) && r.folded <= r.folded_before) return "";
  auto count = [](std::size_t after, std::size_t before, const char* one, const char* many) {
    return std::to_string(after) + " " + (after == 1 ? one : many) + " (before " +
           std::to_string(before) + ")";
  };
  auto plural = [](std::size_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
  };
  return name +
         (r.before.closed() && !r.after.closed() ? " is no longer closed once simplified: "
                                                 : " has more faults once simplified: ") +
         count(r.after.boundary_edges, r.before.boundary_edges, "boundary edge", "boundary edges") +
         ", " +
         count(r.after.crowded_edges, r.before.crowded_edges, "edge on three or more faces",
               "edges on three or more faces") +
         ", " +
         count(r.after.same_way_edges, r.before.same_way_edges, "edge run the same way",
               "edges run the same way") +
         ", " + count(r.folded, r.folded_before, "face folded over", "faces folded over") +
         "; the collapses that keep the surface reach only " +
         plural(r.kept_faces, "face", "faces") + " and " +
         plural(r.kept_vertices, "vertex", "vertices");
}

}  // namespace zm::tools::zmimport
