#include "tools/zmimport/weld_mesh.h"

#include <algorithm>
#include <cstdint>
#include <unordered_set>
#include <utility>
#include <vector>

#include "format/mesh.h"
#include "tools/zmimport/vertex_merge.h"

namespace zm::tools::zmimport {

using namespace zm::format;

namespace {

// The hash depends on the order of the indices, so a key has to be sorted before it is inserted or
// two windings of one face would count as different.
struct triangle_hash {
  std::size_t operator()(const triangle& t) const {
    std::uint64_t h = t[0];
    h = h * 0x9E3779B97F4A7C15u ^ t[1];
    h = h * 0x9E3779B97F4A7C15u ^ t[2];
    return static_cast<std::size_t>(h ^ (h >> 29));
  }
};

// Asks drop once for each triangle, in stored order. The duplicate filter relies on that: it
// remembers what it has seen, so the first copy stays.
template <typename Drop>
std::size_t remove_triangles(triangle_mesh& mesh, Drop drop) {
  std::size_t kept = 0;
  for (const triangle& t : mesh.triangles)
    if (!drop(t)) mesh.triangles[kept++] = t;
  std::size_t dropped = mesh.triangles.size() - kept;
  mesh.triangles.resize(kept);
  return dropped;
}

}  // namespace

void round_positions(triangle_mesh& mesh) {
  for (position& p : mesh.positions) {
    for (float& c : p) {
      std::int16_t whole = 0;
      round_to_int16(c, whole);
      // Passing through an integer also turns -0 into 0, and a float holds every 16-bit integer
      // exactly.
      c = whole;
    }
  }
}

std::size_t drop_collinear_triangles(triangle_mesh& mesh) {
  return remove_triangles(mesh, [&](const triangle& t) { return corners_on_a_line(mesh, t); });
}

std::size_t drop_duplicate_triangles(triangle_mesh& mesh) {
  // The sorted indices packed into one key when each fits in 21 bits (two million vertices),
  // looked up in an open table twice the size; larger meshes take the general set.
  constexpr std::uint32_t KEY_BITS = 21;
  if (mesh.positions.size() >= (std::size_t{1} << KEY_BITS)) {
    std::unordered_set<triangle, triangle_hash> seen;
    seen.reserve(mesh.triangles.size());
    return remove_triangles(mesh, [&](const triangle& t) {
      triangle key = t;
      std::sort(key.begin(), key.end());
      return !seen.insert(key).second;
    });
  }
  // At least twice as many slots as triangles, so a probe always meets an empty one: 1000
  // triangles give 11 bits, 2048 slots.
  int bits = 4;
  while ((std::size_t{1} << bits) < 2 * mesh.triangles.size()) ++bits;
  const std::size_t size = std::size_t{1} << bits;
  std::vector<std::uint64_t> table(size, 0);  // 0: empty; keys are never 0 (three indices differ)
  return remove_triangles(mesh, [&](const triangle& t) {
    std::uint64_t a = t[0], b = t[1], c = t[2];
    // Three swaps sort the corners, so 7, 2, 5 and 5, 2, 7 both become 2, 5, 7 and share a key.
    if (a > b) std::swap(a, b);
    if (b > c) std::swap(b, c);
    if (a > b) std::swap(a, b);
    std::uint64_t key = (a << (2 * KEY_BITS) | b << KEY_BITS | c) + 1;
    for (std::size_t slot = (key * 0x9E3779B97F4A7C15u) >> (64 - bits);;
         slot = (slot + 1) & (size - 1)) {
      if (table[slot] == key) return true;
      if (table[slot] == 0) {
        table[slot] = key;
        return false;
      }
    }
  });
}

weld_result weld_rounded_mesh(triangle_mesh& mesh) {
  weld_result r;
  // Whole units in 16 bits: each point packed into 48 bits and looked up in an open table.
  constexpr std::uint32_t NONE = 0xFFFFFFFF;
  int bits = 4;
  while ((std::size_t{1} << bits) < 2 * mesh.positions.size()) ++bits;
  const std::size_t size = std::size_t{1} << bits;
  std::vector<std::uint64_t> keys(size, 0);  // a marker bit above the packed point; 0: empty
  std::vector<std::uint32_t> vertex_of_slot(size);
  std::vector<std::uint32_t> merged_of(mesh.positions.size(), NONE);
  std::vector<position> merged;
  std::size_t used = 0;
  for (triangle& t : mesh.triangles) {
    for (std::uint32_t& corner : t) {
      std::uint32_t& known = merged_of[corner];
      if (known == NONE) {
        ++used;
        const position& p = mesh.positions[corner];
        std::uint64_t key = 1;
        for (float c : p)
          key = key << 16 | static_cast<std::uint16_t>(static_cast<std::int16_t>(c));
        std::size_t slot = (key * 0x9E3779B97F4A7C15u) >> (64 - bits);
        while (keys[slot] != 0 && keys[slot] != key) slot = (slot + 1) & (size - 1);
        if (keys[slot] == 0) {
          keys[slot] = key;
          vertex_of_slot[slot] = static_cast<std::uint32_t>(merged.size());
          merged.push_back(p);
        }
        known = vertex_of_slot[slot];
      }
      corner = known;
    }
  }
  mesh.positions = std::move(merged);
  r.joined = used - mesh.positions.size();
  r.dropped.repeating = drop_repeating_triangles(mesh);
  r.dropped.collinear = drop_collinear_triangles(mesh);
  r.dropped.duplicate = drop_duplicate_triangles(mesh);
  // The joined positions are each used, in order of first use, until a face is dropped.
  if (r.dropped.total() > 0) compact_positions(mesh);
  return r;
}

}  // namespace zm::tools::zmimport
