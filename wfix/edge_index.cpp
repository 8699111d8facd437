#include "wfix/edge_index.h"

#include <algorithm>
#include <utility>

namespace {

std::uint64_t edge_key(std::uint16_t a, std::uint16_t b) {
  if (a > b) std::swap(a, b);
  return static_cast<std::uint64_t>(a) << 32 | static_cast<std::uint64_t>(b) << 16;
}

}  // namespace

edge_index build_edge_index(const wfix_object& object) {
  edge_index index;
  index.entries.reserve(object.faces.size() * 3);
  for (std::size_t i = 0; i < object.faces.size(); ++i) {
    const wfix_face& f = object.faces[i];
    if (f[0] == f[1] || f[1] == f[2] || f[0] == f[2]) continue;
    for (int e = 0; e < 3; ++e) index.entries.push_back(edge_key(f[e], f[(e + 1) % 3]) | i);
  }
  std::sort(index.entries.begin(), index.entries.end());
  return index;
}

std::span<const std::uint64_t> faces_on_edge(const edge_index& index, std::uint16_t a,
                                             std::uint16_t b) {
  std::uint64_t key = edge_key(a, b);
  auto first = std::lower_bound(index.entries.begin(), index.entries.end(), key);
  auto last = std::upper_bound(first, index.entries.end(), key | 0xFFFF);
  return {first, last};
}
