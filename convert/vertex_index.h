#pragma once
// An index over the distinct vertices of a mesh, for merging corners with exactly equal
// coordinates. Equality is that of 32-bit floats (0 equals -0, no tolerance); the coordinates
// never hold NaN. The result is the one a scan from the first vertex upward would give, since
// the vertices are distinct.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "convert/mesh.h"

struct vertex_index {
  std::vector<std::int32_t> slots;  // -1 where free, else an index into the vertices
  std::size_t mask = 0;

  // Room for capacity vertices (the table is kept at most half full).
  explicit vertex_index(std::size_t capacity);
};

// The index of the vertex equal to v, if any.
std::optional<std::size_t> find_vertex(const vertex_index& index,
                                       const std::vector<float_triple>& vertices,
                                       const float_triple& v);

// Appends v (not yet present) to vertices and to the index; returns its index.
std::size_t add_vertex(vertex_index& index, std::vector<float_triple>& vertices,
                       const float_triple& v);
