#include "tools/zmimport/rounding_check.h"

#include "tools/zmimport/vertex_merge.h"
#include "tools/zmimport/weld_mesh.h"

namespace zm::tools::zmimport {

namespace {

constexpr int LARGEST_FIT = 32767;

}  // namespace

std::size_t count_flat_triangles(const triangle_mesh& mesh) {
  std::size_t flat = 0;
  for (const triangle& t : mesh.triangles)
    if (t[0] != t[1] && t[1] != t[2] && t[0] != t[2] && corners_on_a_line(mesh, t)) ++flat;
  return flat;
}

kept_corners round_keeping_corners_apart(triangle_mesh& placed) {
  round_positions(placed);
  kept_corners kept;
  kept.duplicate = drop_duplicate_triangles(placed);
  compact_positions(placed);
  kept.flat = count_flat_triangles(placed);
  return kept;
}

rounding_effect round_at_fit(const triangle_mesh& joined, scale_choice choice, int fit_to) {
  choice.mode = scale_mode::fit;
  choice.fit_to = fit_to;
  triangle_mesh mesh = joined;
  std::string problem;
  rounding_effect effect;
  effect.as_read = count_surface(mesh);
  if (!scale_mesh(mesh, choice, problem)) return effect;
  std::size_t flat_before = count_flat_triangles(mesh);
  round_positions(mesh);
  weld_result welded = weld_rounded_mesh(mesh);
  effect.rounded = count_surface(mesh);
  if (welded.dropped.collinear > flat_before)
    effect.flattened = welded.dropped.collinear - flat_before;
  return effect;
}

std::optional<int> fit_keeping_surface(const triangle_mesh& joined, const scale_choice& choice,
                                       int from) {
  if (from >= LARGEST_FIT || round_at_fit(joined, choice, LARGEST_FIT).harmful())
    return std::nullopt;
  // Harmful at low, not at high: halve the gap to the smallest fit that keeps the surface.
  int low = from, high = LARGEST_FIT;
  while (high - low > 1) {
    int middle = low + (high - low) / 2;
    (round_at_fit(joined, choice, middle).harmful() ? low : high) = middle;
  }
  return high;
}

}  // namespace zm::tools::zmimport
