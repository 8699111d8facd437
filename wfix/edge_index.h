#pragma once
// The faces on each undirected edge, built once per sort. Only faces with three different
// indices are entered: a face with a repeated index is never anyone's edge-neighbour.

#include <cstdint>
#include <span>
#include <vector>

#include "wfix/object_records.h"

struct edge_index {
  // One entry per edge of each entered face: lower index << 32 | higher index << 16 | face,
  // in ascending order, so the faces of one edge are adjacent and in face order.
  std::vector<std::uint64_t> entries;
};

edge_index build_edge_index(const wfix_object& object);

// The entries of the faces on the edge between vertices a and b (the face is the low 16 bits).
std::span<const std::uint64_t> faces_on_edge(const edge_index& index, std::uint16_t a,
                                             std::uint16_t b);
