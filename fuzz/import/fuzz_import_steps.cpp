// Any bytes as a triangle soup on a small grid, through joining, dropping and simplifying with
// small limits: the result stays within the limits, names only vertices it has, repeats no
// vertex in a face, leaves no vertex unused and no face flat or doubled.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "tools/zmimport/simplify_mesh.h"
#include "tools/zmimport/vertex_merge.h"
#include "tools/zmimport/weld_mesh.h"

using namespace zm::tools::zmimport;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const std::size_t max_faces = 1 + data[0] % 64, max_vertices = 3 + data[1] % 64;
  triangle_mesh mesh;
  for (std::size_t i = 2; i + 1 < size; i += 2) {
    // Each corner: a point of an 8 x 8 x 4 grid, with -0 for a zero x now and then.
    std::uint8_t b = data[i];
    float x = float(b & 7), y = float((b >> 3) & 7), z = float(b >> 6);
    if (x == 0 && (data[i + 1] & 1)) x = -0.0f;
    mesh.positions.push_back({x, y, z});
  }
  for (std::uint32_t i = 0; i + 2 < mesh.positions.size(); i += 3)
    mesh.triangles.push_back({i, i + 1, i + 2});
  merge_equal_positions(mesh);
  drop_repeating_triangles(mesh);
  compact_positions(mesh);
  weld_rounded_mesh(mesh);  // the positions are whole units already
  simplify_mesh(mesh, max_faces, max_vertices);
  if (mesh.triangles.size() > max_faces || mesh.positions.size() > max_vertices) {
    if (!mesh.triangles.empty()) std::abort();
  }
  std::vector<bool> used(mesh.positions.size());
  for (const triangle& t : mesh.triangles) {
    for (std::uint32_t v : t) {
      if (v >= mesh.positions.size()) std::abort();
      used[v] = true;
    }
    if (t[0] == t[1] || t[1] == t[2] || t[0] == t[2]) std::abort();
  }
  for (bool u : used)
    if (!u) std::abort();
  triangle_mesh again = mesh;  // nothing flat or doubled is left
  if (drop_collinear_triangles(again) != 0 || drop_duplicate_triangles(again) != 0) std::abort();
  return 0;
}
