#pragma once
// Joining corners that lie at the same place, so faces split at texture or normal seams share
// their edges again. Two positions are the same when x, y and z each compare equal as 32-bit
// floats: 0 equals -0, and there is no tolerance.

#include <cstddef>

#include "tools/zmimport/triangle_mesh.h"

namespace zm::tools::zmimport {

// Gives every distinct position one vertex, in order of first use by the triangles, and
// points the triangles at them. Unused positions are dropped.
void merge_equal_positions(triangle_mesh& mesh);

// Removes the triangles that name one vertex twice; returns how many were removed.
std::size_t drop_repeating_triangles(triangle_mesh& mesh);

// Whether every triangle's corners lie on one line as they stand (in double precision), so that
// no scale gives any of them an area.
bool every_triangle_on_a_line(const triangle_mesh& mesh);

// Drops the positions no triangle uses and renumbers the rest in order of first use.
void compact_positions(triangle_mesh& mesh);

}  // namespace zm::tools::zmimport
