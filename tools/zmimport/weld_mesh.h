#pragma once
// Welding on the stored geometry: the positions are rounded to the whole units a ZM file
// holds, so that corners which round to one point become one vertex, and the faces that lose
// their shape or repeat another face on the way are dropped.

#include <cstddef>

#include "tools/zmimport/triangle_mesh.h"

namespace zm::tools::zmimport {

// Rounds every coordinate to its nearest integer, an exact half to the even one, as the ZM
// writer rounds it. The caller has checked that every coordinate fits in 16 bits.
void round_positions(triangle_mesh& mesh);

// Removes the triangles whose three corners lie on one line (a zero cross product, exact on
// whole-unit positions); returns how many were removed. A triangle that names
// one vertex twice is removed too.
std::size_t drop_collinear_triangles(triangle_mesh& mesh);

// Removes every triangle that names the same three vertices as an earlier one, in either
// winding; returns how many were removed.
std::size_t drop_duplicate_triangles(triangle_mesh& mesh);

// What the cleaning of a rounded mesh removed.
struct dropped_faces {
  std::size_t repeating = 0;  // a vertex named twice
  std::size_t collinear = 0;  // three different vertices on one line
  std::size_t duplicate = 0;  // the same three vertices as an earlier face
  std::size_t total() const { return repeating + collinear + duplicate; }
};

struct weld_result {
  std::size_t joined = 0;  // positions that became one with another
  dropped_faces dropped;
};

// Joins equal positions (whole units in 16 bits, as round_positions leaves them), then drops
// repeating, collinear and duplicate triangles in that order and removes the positions no triangle
// uses.
weld_result weld_rounded_mesh(triangle_mesh& mesh);

}  // namespace zm::tools::zmimport
