#pragma once
// The faces at each vertex, built once per sort by a counting sort, so that the faces on an
// edge are found among the faces at either of its ends. Only faces with three different indices
// are entered: a face with a repeated index is never anyone's edge-neighbour.

#include <cstdint>
#include <span>
#include <vector>

#include "wfix/object_records.h"

struct edge_index {
  std::vector<std::uint32_t> first;  // per vertex, where its faces start; one more at the end
  std::vector<std::uint16_t> faces;  // the faces of vertex 0, then of vertex 1, ..., each in order
};

edge_index build_edge_index(const wfix_object& object);

// The entered faces that use vertex, in face order.
inline std::span<const std::uint16_t> faces_at_vertex(const edge_index& index,
                                                      std::uint16_t vertex) {
  return {index.faces.data() + index.first[vertex], index.faces.data() + index.first[vertex + 1u]};
}
