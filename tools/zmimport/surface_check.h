#pragma once
// How sound a triangle surface is, told by its edges: an edge on one face only lies on the rim
// of a hole, one on three or more faces makes the surface non-manifold, and one that two faces
// run the same way has a face wound against its neighbour.

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "tools/zmimport/triangle_mesh.h"

namespace zm::tools::zmimport {

struct surface_counts {
  std::size_t edges = 0;           // undirected edges
  std::size_t boundary_edges = 0;  // on one face
  std::size_t crowded_edges = 0;   // on three or more faces
  std::size_t same_way_edges = 0;  // on two faces that run it the same way
  bool closed() const { return boundary_edges == 0 && crowded_edges == 0; }
  bool sound() const { return closed() && same_way_edges == 0; }
  // Whether this surface has a fault of a kind, or more of one, than before.
  bool worse_than(const surface_counts& before) const {
    return boundary_edges > before.boundary_edges || crowded_edges > before.crowded_edges ||
           same_way_edges > before.same_way_edges;
  }
};

// The edges of the mesh's triangles that name three different vertices, each as lower vertex
// << 33 | higher vertex << 1 | 1 where the face runs it lower to higher, in ascending order.
std::vector<std::uint64_t> sorted_edges(const triangle_mesh& mesh);

// Counts the edges of such a list.
surface_counts count_sorted_edges(const std::vector<std::uint64_t>& edges);

// Counts the edges of the mesh's triangles that name three different vertices; the others
// (which a caller drops) take no part.
surface_counts count_surface(const triangle_mesh& mesh);

// The surface at each position: the sum of the cross products of the mesh's faces around it,
// each face's normal weighted by twice its area.
std::vector<std::array<double, 3>> corner_normals(const triangle_mesh& mesh);

// The surface at a face's corners: the sum of their corner normals.
std::array<double, 3> surface_normal(const std::vector<std::array<double, 3>>& normals,
                                     const triangle& t);

// How many of the faces, on the positions of original, are folded over: their normal turns
// more than 90 degrees from the original surface at their corners (surface_normal).
std::size_t count_folded_faces(const triangle_mesh& original, const std::vector<triangle>& faces);
// The same, with original's corner normals already at hand.
std::size_t count_folded_faces(const triangle_mesh& original,
                               const std::vector<std::array<double, 3>>& normals,
                               const std::vector<triangle>& faces);

}  // namespace zm::tools::zmimport
