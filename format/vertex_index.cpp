#include "format/vertex_index.h"

#include <bit>
#include <stdexcept>

namespace {

// The bit pattern of a coordinate with -0 folded into 0, so that equal floats hash alike.
std::uint64_t key_bits(float f) { return f == 0.0f ? 0 : std::bit_cast<std::uint32_t>(f); }

std::size_t slot_of(const vertex_index& index, const float_triple& v) {
  std::uint64_t h = (key_bits(v[0]) << 32 | key_bits(v[1])) * 0x9E3779B97F4A7C15ull;
  h ^= key_bits(v[2]) * 0xC2B2AE3D27D4EB4Full;
  h ^= h >> 31;
  h *= 0x165667B19E3779F9ull;
  h ^= h >> 29;
  return static_cast<std::size_t>(h) & index.mask;
}

bool same(const float_triple& a, const float_triple& b) {
  return a[0] == b[0] && a[1] == b[1] && a[2] == b[2];
}

}  // namespace

vertex_index::vertex_index(std::size_t capacity) {
  std::size_t size = 16;
  while (size < 2 * capacity) size *= 2;
  slots.assign(size, slot{{0.0f, 0.0f, 0.0f}, FREE});
  mask = size - 1;
}

std::optional<std::size_t> find_vertex(const vertex_index& index, const std::vector<float_triple>&,
                                       const float_triple& v) {
  for (std::size_t s = slot_of(index, v);; s = (s + 1) & index.mask) {
    const vertex_index::slot& entry = index.slots[s];
    if (entry.vertex == vertex_index::FREE) return std::nullopt;
    if (same(entry.key, v)) return entry.vertex;
  }
}

std::size_t add_vertex(vertex_index& index, std::vector<float_triple>& vertices,
                       const float_triple& v) {
  if (2 * (vertices.size() + 1) > index.slots.size()) throw std::length_error("vertex index full");
  std::size_t s = slot_of(index, v);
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
