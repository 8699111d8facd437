#pragma once
// Edge collapses that keep the surface as it is: each moves a vertex onto a neighbour, the
// cheapest by the squared distance from the planes of the original faces around it first, and
// only where the surface stays what it was around it.

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "tools/zmimport/triangle_mesh.h"

namespace zm::tools::zmimport {

struct collapse_result {
  std::vector<triangle> triangles;  // the faces kept, on the mesh's own positions
  std::size_t vertices = 0;         // the positions they use
  float error = 0;                  // the largest distance moved off the surface, relative to
                                    // the model's extent
};

// Collapses edges of mesh until at most max_faces triangles and max_vertices used positions
// are left, or no collapse keeps the surface. A vertex moves only where each of its edges lies
// on two faces that run it opposite ways and its faces make one fan; it moves only where its
// neighbours and its new faces stay as they were (none shared but across the collapsed edge,
// no face doubled), so that no edge gains or loses faces or changes its winding. No new face
// lies on a line or turns against its own old normal or against the original surface at its
// corners (the area-weighted normals of the original faces there). The edges are the mesh's
// sorted_edges, the normals its corner_normals.
collapse_result collapse_edges(const triangle_mesh& mesh, const std::vector<std::uint64_t>& edges,
                               const std::vector<std::array<double, 3>>& normals,
                               std::size_t max_faces, std::size_t max_vertices);

}  // namespace zm::tools::zmimport
