#pragma once
// Reducing a model that is larger than a ZM file may be: at most max_faces triangles and
// max_vertices vertices, keeping its shape as far as the limits allow.

#include <cstddef>

#include "tools/zmimport/triangle_mesh.h"
#include "tools/zmimport/weld_mesh.h"

namespace zm::tools::zmimport {

struct simplify_result {
  bool simplified = false;  // false: the model was within the limits and is unchanged
  bool sloppy = false;      // the topology-free fallback was needed
  float error = 0;          // the deformation, relative to the model's extent
  dropped_faces dropped;    // faces the collapses left degenerate or duplicated, removed
};

// Simplifies mesh in place when it exceeds a limit: edge collapses with a growing error bound,
// and where the topology stops them short, clustering (which keeps no topology). Positions
// are kept, never moved, so whole-unit positions stay whole. The result has no face that
// repeats a vertex, lies on a line (on whole-unit positions) or repeats another face, and its
// unused positions are removed. A mesh that cannot be brought within the limits (no
// triangles left) comes back with no triangles.
simplify_result simplify_mesh(triangle_mesh& mesh, std::size_t max_faces, std::size_t max_vertices);

}  // namespace zm::tools::zmimport
