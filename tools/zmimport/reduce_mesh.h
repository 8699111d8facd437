#pragma once
// The simplifier's fallback where the collapses that keep the surface stop short of the limits:
// meshoptimizer's edge collapses with a growing error bound, which may open the surface, then
// its clustering, which keeps no topology. The page's module is built without it (web/).

#include <cstddef>

#include "tools/zmimport/simplify_mesh.h"
#include "tools/zmimport/triangle_mesh.h"

namespace zm::tools::zmimport {

// start reduced to at most max_faces triangles on at most max_vertices used positions (on its
// own positions, none moved), with r.sloppy, r.error and r.dropped set; no triangles where the
// limits cannot be met.
triangle_mesh reduce_to_limits(const triangle_mesh& start, std::size_t max_faces,
                               std::size_t max_vertices, simplify_result& r);

}  // namespace zm::tools::zmimport
