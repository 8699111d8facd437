/*
 * Rewrites an indexed triangle mesh in place. Corners are indices into mesh.positions, so whatever
 * renumbers them also replaces the positions, built up in a second array and moved in at the end.
 * Dropping triangles leaves the positions alone, and compact_positions can then remove the unused
 * ones.
 */
#include "tools/zmimport/vertex_merge.h"

#include <bit>
#include <cstdint>
#include <limits>

namespace zm::tools::zmimport {

namespace {

constexpr std::uint32_t NONE = std::numeric_limits<std::uint32_t>::max();

// Where the search for p starts in a table of 2^bits slots: the bit patterns, -0 as 0.
std::size_t first_slot(const position& p, int bits) {
  // 0 and -0 compare equal but differ in their sign bit; hashed as they stand, they could start at
  // different slots and miss each other.
  auto pattern = [](float f) -> std::uint64_t {
    return f == 0.0f ? 0 : std::bit_cast<std::uint32_t>(f);
  };
  std::uint64_t h = (pattern(p[0]) << 32 | pattern(p[1])) * 0x9E3779B97F4A7C15ull;
  h ^= pattern(p[2]) * 0xC2B2AE3D27D4EB4Full;
  h ^= h >> 31;
  return static_cast<std::size_t>((h * 0x165667B19E3779F9ull) >> (64 - bits));
}

}  // namespace

void merge_equal_positions(triangle_mesh& mesh) {
  // An open table of the merged vertices' numbers, at most four fifths full; a NaN equals
  // nothing, so each one is a vertex of its own.
  int bits = 4;
  while ((std::size_t{1} << bits) * 4 < mesh.positions.size() * 5) ++bits;
  // For 100 positions bits stops at 7: 128 slots, as 125 are needed. Some slot stays empty, which
  // ends every search.
  const std::size_t mask = (std::size_t{1} << bits) - 1;
  std::vector<std::uint32_t> table(mask + 1, NONE);
  std::vector<std::uint32_t> merged_of(mesh.positions.size(), NONE);
  std::vector<position> merged;
  for (triangle& t : mesh.triangles) {
    for (std::uint32_t& corner : t) {
      // Remembers the answer per old vertex, so a NaN position shared by several triangles still
      // becomes one vertex, not one per corner.
      std::uint32_t& known = merged_of[corner];
      if (known == NONE) {
        const position& p = mesh.positions[corner];
        std::size_t slot = first_slot(p, bits);
        for (; table[slot] != NONE; slot = (slot + 1) & mask) {
          const position& q = merged[table[slot]];
          if (q[0] == p[0] && q[1] == p[1] && q[2] == p[2]) break;
        }
        if (table[slot] == NONE) {
          table[slot] = static_cast<std::uint32_t>(merged.size());
          merged.push_back(p);
        }
        known = table[slot];
      }
      corner = known;
    }
  }
  mesh.positions = std::move(merged);
}

std::size_t drop_repeating_triangles(triangle_mesh& mesh) {
  std::size_t kept = 0;
  for (const triangle& t : mesh.triangles) {
    // kept never passes the triangle being read, so no unread triangle is overwritten.
    if (t[0] != t[1] && t[1] != t[2] && t[0] != t[2]) mesh.triangles[kept++] = t;
  }
  std::size_t dropped = mesh.triangles.size() - kept;
  mesh.triangles.resize(kept);
  return dropped;
}

// True for a mesh without triangles.
bool every_triangle_on_a_line(const triangle_mesh& mesh) {
  for (const triangle& t : mesh.triangles)
    if (!corners_on_a_line(mesh, t)) return false;
  return true;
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

}  // namespace zm::tools::zmimport
