#include "tools/zmimport/vertex_merge.h"

#include <bit>
#include <cstdint>
#include <limits>

namespace {

constexpr std::uint32_t NONE = std::numeric_limits<std::uint32_t>::max();

// The bits of a coordinate, with -0 folded onto 0 so that equal floats have equal keys.
std::uint32_t key_bits(float c) { return std::bit_cast<std::uint32_t>(c == 0.0f ? 0.0f : c); }

std::uint32_t hash_position(const position& p) {
  std::uint64_t h = key_bits(p[0]) * 0x9E3779B97F4A7C15ull;
  h ^= key_bits(p[1]) * 0xC2B2AE3D27D4EB4Full;
  h ^= key_bits(p[2]) * 0x165667B19E3779F9ull;
  h ^= h >> 29;
  h *= 0xBF58476D1CE4E5B9ull;
  return static_cast<std::uint32_t>(h ^ (h >> 32));
}

bool same_place(const position& a, const position& b) {
  return a[0] == b[0] && a[1] == b[1] && a[2] == b[2];
}

}  // namespace

void merge_equal_positions(triangle_mesh& mesh) {
  std::size_t capacity = 16;
  while (capacity < 2 * mesh.positions.size()) capacity *= 2;
  std::vector<std::uint32_t> slots(capacity, NONE);  // open addressing: index of a merged vertex
  std::vector<std::uint32_t> merged_of(mesh.positions.size(), NONE);
  std::vector<position> merged;
  for (triangle& t : mesh.triangles) {
    for (std::uint32_t& corner : t) {
      std::uint32_t& known = merged_of[corner];
      if (known == NONE) {
        const position& p = mesh.positions[corner];
        std::size_t slot = hash_position(p) & (capacity - 1);
        while (slots[slot] != NONE && !same_place(merged[slots[slot]], p))
          slot = (slot + 1) & (capacity - 1);
        if (slots[slot] == NONE) {
          slots[slot] = static_cast<std::uint32_t>(merged.size());
          merged.push_back(p);
        }
        known = slots[slot];
      }
      corner = known;
    }
  }
  mesh.positions = std::move(merged);
}

std::size_t drop_repeating_triangles(triangle_mesh& mesh) {
  std::size_t kept = 0;
  for (const triangle& t : mesh.triangles) {
    if (t[0] != t[1] && t[1] != t[2] && t[0] != t[2]) mesh.triangles[kept++] = t;
  }
  std::size_t dropped = mesh.triangles.size() - kept;
  mesh.triangles.resize(kept);
  return dropped;
}

void compact_positions(triangle_mesh& mesh) {
  std::vector<std::uint32_t> renumbered(mesh.positions.size(), NONE);
  std::vector<position> used;
  for (triangle& t : mesh.triangles) {
    for (std::uint32_t& corner : t) {
      if (renumbered[corner] == NONE) {
        renumbered[corner] = static_cast<std::uint32_t>(used.size());
        used.push_back(mesh.positions[corner]);
      }
      corner = renumbered[corner];
    }
  }
  mesh.positions = std::move(used);
}
