/*
 * Sizes and fills the hash table that merges equal vertices; a new vertex's number is the length
 * of the caller's list before the append.
 */
#include "format/vertex_index.h"

#include <stdexcept>

namespace zm::format {

vertex_index::vertex_index(std::size_t capacity) {
  // A power of two lets & mask wrap a probe; capacity 20 gives 64 slots.
  std::size_t size = 16;
  while (size < 2 * capacity) size *= 2;
  slots.assign(size, slot{{0.0f, 0.0f, 0.0f}, FREE});
  mask = size - 1;
}

std::size_t add_vertex(vertex_index& index, std::vector<float_triple>& vertices,
                       const float_triple& v) {
  // At least half the slots stay FREE, so a probe loop reaches one and ends.
  if (2 * (vertices.size() + 1) > index.slots.size()) throw std::length_error("vertex index full");
  std::size_t s = vertex_slot(index, v);
  while (index.slots[s].vertex != vertex_index::FREE) s = (s + 1) & index.mask;
  index.slots[s] = {v, static_cast<std::uint32_t>(vertices.size())};
  vertices.push_back(v);
  return vertices.size() - 1;
}

std::size_t find_or_add_vertex(vertex_index& index, std::vector<float_triple>& vertices,
                               const float_triple& v) {
  const std::optional<std::size_t> found = find_vertex(index, vertices, v);
  return found ? *found : add_vertex(index, vertices, v);
}

}  // namespace zm::format
