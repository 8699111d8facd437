#pragma once
// Reducing a model that is larger than a ZM file may be: at most max_faces triangles and
// max_vertices vertices, keeping its shape as far as the limits allow.

#include <cstddef>
#include <string>

#include "tools/zmimport/surface_check.h"
#include "tools/zmimport/triangle_mesh.h"
#include "tools/zmimport/weld_mesh.h"

namespace zm::tools::zmimport {

struct simplify_result {
  bool simplified = false;  // false: the model was within the limits and is unchanged
  bool sloppy = false;      // the topology-free fallback was needed
  float error = 0;          // the deformation, relative to the model's extent
  dropped_faces dropped;    // faces the fallback's collapses left degenerate or duplicated, removed
  surface_counts before, after;  // the surface before and after
  // Faces folded over, against the original surface at their corners, after and before.
  std::size_t folded = 0, folded_before = 0;
  // Where the collapses that keep the surface stopped short of the limits: the faces and
  // vertices they reached, before the fallback went on.
  bool fell_short = false;
  std::size_t kept_faces = 0, kept_vertices = 0;
};

// Simplifies mesh in place when it exceeds a limit: edge collapses that keep the surface
// (collapse_edges), and where they stop short of the limits, edge collapses with a growing
// error bound that may open it, then clustering (which keeps no topology). Positions are kept,
// never moved, so whole-unit positions stay whole. The result has no face that
// repeats a vertex, lies on a line (on whole-unit positions) or repeats another face, and its
// unused positions are removed. A mesh that cannot be brought within the limits (no
// triangles left) comes back with no triangles.
simplify_result simplify_mesh(triangle_mesh& mesh, std::size_t max_faces, std::size_t max_vertices);

// What the simplification did to the surface of the model called name, for a warning, where it
// left more faults of a kind than the model had; empty where it left none.
std::string surface_warning(const std::string& name, const simplify_result& r);

}  // namespace zm::tools::zmimport
