#pragma once
// The rules the face sort decides by: which face is the seed, which way it must face, which
// faces are edge-neighbours and which of them run the same way as the face that reaches them.

#include <cstddef>
#include <cstdint>
#include <optional>

#include "wfix/object_records.h"

namespace zm::wfix {

using namespace zm::common;
using namespace zm::format;

// The face whose centroid lies farthest from the origin, the earliest of equally far ones;
// none when every centroid lies at the origin (or there are no faces).
std::optional<std::size_t> find_seed_face(const wfix_object& object);

// Flips the seed (first and third indices exchanged, normal negated) unless its normal points
// away from the origin, or along the direction to it at a right angle, at all three corners.
void orient_seed_face(wfix_object& object, std::size_t seed);

// For each index of candidate, its position in current (the last one where it occurs more than
// once): true when exactly one index has no position and the other two have different ones.
// With three different indices in each: exactly two indices in common.
bool is_edge_neighbour(const wfix_face& candidate, const wfix_face& current);

// True when a directed edge (a to b, b to c, c to a) of current is also one of candidate.
inline bool runs_same_way(const wfix_face& current, const wfix_face& candidate) {
  for (int e = 0; e < 3; ++e) {
    const std::uint16_t from = current[e], to = current[(e + 1) % 3];
    for (int f = 0; f < 3; ++f) {
      if (candidate[f] == from && candidate[(f + 1) % 3] == to) return true;
    }
  }
  return false;
}

// Flips a face reached from a sorted one: second and third indices exchanged, normal negated.
inline void flip_reached_face(wfix_object& object, std::size_t face) {
  flip_face(object, face, 1, 2);
}

}  // namespace zm::wfix
