/*
 * Rounds placed meshes to whole units and measures the harm by comparing surface counts and newly
 * flat faces. round_and_weld works on the caller's mesh in place; round_at_fit runs it on a scaled
 * copy, and fit_keeping_surface uses that as the test of a binary search. joined is only read, so
 * each trial starts from the same unrounded coordinates.
 */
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

rounded_mesh round_and_weld(triangle_mesh& placed, const triangle_mesh& joined,
                            const scale_choice& choice, const surface_counts* as_read) {
  round_positions(placed);
  rounded_mesh r;
  r.welded = weld_rounded_mesh(placed);
  // effect keeps its defaults here, so its counts do not describe the mesh.
  if (r.welded.joined == 0 && r.welded.dropped.total() == 0) return r;
  r.effect.as_read = as_read ? *as_read : count_surface(joined);
  r.effect.rounded = count_surface(placed);
  if (r.welded.dropped.collinear > 0) {
    triangle_mesh before = joined;
    std::string problem;
    scale_mesh(before, choice, problem);
    const std::size_t flat = count_flat_triangles(before);
    // With 5 faces dropped as collinear and 2 already flat before rounding, flattened is 3; the
    // test keeps the unsigned difference from wrapping.
    if (r.welded.dropped.collinear > flat) r.effect.flattened = r.welded.dropped.collinear - flat;
  }
  return r;
}

rounding_effect round_at_fit(const triangle_mesh& joined, scale_choice choice, int fit_to,
                             const surface_counts* as_read) {
  choice.mode = scale_mode::fit;
  choice.fit_to = fit_to;
  triangle_mesh mesh = joined;
  std::string problem;
  if (!scale_mesh(mesh, choice, problem)) return {};
  return round_and_weld(mesh, joined, choice, as_read).effect;
}

std::optional<int> fit_keeping_surface(const triangle_mesh& joined, const scale_choice& choice,
                                       int from) {
  // joined stays the same between trials, so one count serves them all.
  const surface_counts as_read = count_surface(joined);
  auto harmful = [&](int fit) { return round_at_fit(joined, choice, fit, &as_read).harmful(); };
  if (from >= LARGEST_FIT || harmful(LARGEST_FIT)) return std::nullopt;
  // Harmful at low, not at high: halve the gap to the smallest fit that keeps the surface.
  int low = from, high = LARGEST_FIT;
  // high is a fit tried and found harmless, while from itself is taken as harmful untested. From
  // 100, the first middle is 16433.
  while (high - low > 1) {
    int middle = low + (high - low) / 2;
    (harmful(middle) ? low : high) = middle;
  }
  return high;
}

}  // namespace zm::tools::zmimport
