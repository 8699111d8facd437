/*
 * Lists for each vertex the faces around it, packed into one array by a counting sort: count, sum,
 * then place. The entries of vertex v run from first[v] up to first[v + 1], in face order.
 */
#include "wfix/edge_index.h"

namespace zm::wfix {

using namespace zm::common;
using namespace zm::format;

namespace {

// A face that repeats a vertex is left out; both passes must skip the same faces or the counts and
// entries disagree.
bool has_three_indices(const wfix_face& f) { return f[0] != f[1] && f[1] != f[2] && f[0] != f[2]; }

}  // namespace

edge_index build_edge_index(const wfix_object& object) {
  edge_index index;
  index.first.assign(object.vertices.size() + 1, 0);
  for (const wfix_face& f : object.faces) {
    if (!has_three_indices(f)) continue;
    // Counted one place up, so the sums turn counts 2, 1 into starts 0, 2 and end 3.
    for (std::uint16_t v : f) ++index.first[v + 1u];
  }
  for (std::size_t v = 1; v < index.first.size(); ++v) index.first[v] += index.first[v - 1];
  index.faces.resize(index.first.back());
  std::vector<std::uint32_t> next(index.first.begin(), index.first.end() - 1);
  for (std::size_t i = 0; i < object.faces.size(); ++i) {
    const wfix_face& f = object.faces[i];
    if (!has_three_indices(f)) continue;
    const auto face = static_cast<std::uint16_t>(i);
    // The other two corners keep the face's winding order.
    index.faces[next[f[0]]++] = {face, {f[1], f[2]}};
    index.faces[next[f[1]]++] = {face, {f[2], f[0]}};
    index.faces[next[f[2]]++] = {face, {f[0], f[1]}};
  }
  return index;
}

}  // namespace zm::wfix
