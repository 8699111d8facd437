#pragma once
// The faces at each vertex, built once per sort by a counting sort, so that the faces on an
// edge are found among the faces at either of its ends. Each entry carries the face's other two
// indices in the face's order, so a candidate is tested without reading its face: the face runs
// vertex, other[0], other[1] until it is flipped.
// Only faces with three different indices are entered: a face with a repeated index is never
// anyone's edge-neighbour.

#include <cstdint>
#include <vector>

#include "wfix/object_records.h"

namespace zm::wfix {

using namespace zm::common;
using namespace zm::format;

struct vertex_face {
  std::uint16_t face;
  std::uint16_t other[2];  // the face's indices after the vertex, in the face's order
};

struct edge_index {
  std::vector<std::uint32_t> first;  // per vertex, where its faces start; one more at the end
  std::vector<vertex_face> faces;    // the faces of vertex 0, then of vertex 1, ...
};

edge_index build_edge_index(const wfix_object& object);

}  // namespace zm::wfix
