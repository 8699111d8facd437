/*
 * Brings a mesh within a face and a vertex limit and records what that did to its surface. Edges
 * and corner normals are taken from the mesh as it arrives, steer the first collapses and then
 * serve as the yardstick for the result, so the input is replaced only after the last comparison
 * with it. A second reduction runs only where the first stops above a limit.
 */
#include "tools/zmimport/simplify_mesh.h"

#include <algorithm>
#include <string>

#include "tools/zmimport/collapse_edges.h"
#include "tools/zmimport/reduce_mesh.h"
#include "tools/zmimport/vertex_merge.h"
#include "tools/zmimport/weld_mesh.h"

namespace zm::tools::zmimport {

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
  // out still carries every original position here, so the number of vertices in use comes from
  // the collapse, not from out.positions.
  r.kept_faces = out.triangles.size();
  r.kept_vertices = collapsed.vertices;
  r.fell_short = r.kept_faces > max_faces || r.kept_vertices > max_vertices;
  if (r.fell_short) {
    // The old road, from where the surface-keeping collapses stopped.
    out = reduce_to_limits(out, max_faces, max_vertices, r);
    // The larger of the two stages' errors is kept; they are not added up.
    r.error = std::max(r.error, collapsed.error);
  }
  // These triangles are read with mesh's positions and normals, so both must number vertices
  // alike. compact_positions ends that, hence the counts come first.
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
  // With boundary edges going from 0 to 2 the first wording is used; a closed mesh that only
  // gained folded faces gets the second.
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
