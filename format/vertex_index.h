#pragma once
// An index over the distinct vertices of a mesh, for merging corners with exactly equal
// coordinates: FACECONV's vertex table and zmimport's joining of seams both use it. Two
// vertices are equal when x, y and z each compare equal as 32-bit floats: 0 equals -0, there
// is no tolerance, and a NaN coordinate equals nothing (such a vertex is never found). The
// vertices are distinct, so a lookup gives what a scan from the first vertex upward would.
//
// The caller owns the vertex list and adds to it only through add_vertex; the index is a hash
// table of open addressing kept at most half full, sized once for a given number of vertices.
// Each slot holds a copy of its vertex, so that a probe reads one place.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "format/mesh.h"

namespace zm::format {

struct vertex_index {
  static constexpr std::uint32_t FREE = 0xFFFFFFFF;
  struct slot {
    float_triple key;
    std::uint32_t vertex;  // FREE, or an index into the vertices
  };
  std::vector<slot> slots;
  std::size_t mask = 0;

  // Room for capacity vertices.
  explicit vertex_index(std::size_t capacity);
};

// The slot where the search for v starts.
inline std::size_t vertex_slot(const vertex_index& index, const float_triple& v) {
  // The bit pattern of each coordinate with -0 folded into 0, so that equal floats hash alike.
  auto bits = [](float f) -> std::uint64_t {
    return f == 0.0f ? 0 : std::bit_cast<std::uint32_t>(f);
  };
  std::uint64_t h = (bits(v[0]) << 32 | bits(v[1])) * 0x9E3779B97F4A7C15ull;
  h ^= bits(v[2]) * 0xC2B2AE3D27D4EB4Full;
  h ^= h >> 31;
  h *= 0x165667B19E3779F9ull;
  h ^= h >> 29;
  return static_cast<std::size_t>(h) & index.mask;
}

// The index of the vertex equal to v, if any. Inline: a call returning the optional costs
// the converters more than the probe.
inline std::optional<std::size_t> find_vertex(const vertex_index& index,
                                              const std::vector<float_triple>&,
                                              const float_triple& v) {
  for (std::size_t s = vertex_slot(index, v);; s = (s + 1) & index.mask) {
    const vertex_index::slot& entry = index.slots[s];
    if (entry.vertex == vertex_index::FREE) return std::nullopt;
    if (entry.key[0] == v[0] && entry.key[1] == v[1] && entry.key[2] == v[2]) return entry.vertex;
  }
}

// Appends v (not yet present) to vertices and to the index; returns its index. Throws
// std::length_error beyond the capacity the index was made for.
std::size_t add_vertex(vertex_index& index, std::vector<float_triple>& vertices,
                       const float_triple& v);

// find_vertex, and add_vertex where it finds nothing.
std::size_t find_or_add_vertex(vertex_index& index, std::vector<float_triple>& vertices,
                               const float_triple& v);

}  // namespace zm::format
