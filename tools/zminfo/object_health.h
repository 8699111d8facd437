#pragma once
// What a ZM object is made of and how sound its surface is: counts and box, then per connected
// part (faces joined over shared edges) its edges, whether it is closed, its signed volume and
// its flat and doubled faces; and how far WFIX's sort will reach from its seed face.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "format/zm.h"

namespace zm::tools::zminfo {

using namespace zm::format;

struct part_health {
  std::size_t faces = 0;
  std::size_t edges = 0;            // undirected edges
  std::size_t boundary_edges = 0;   // on one face only
  std::size_t crowded_edges = 0;    // on three or more faces
  std::size_t same_way_edges = 0;   // on two faces that run it the same way
  std::int64_t six_volume = 0;      // six times the signed volume; positive: normals outward
  std::size_t flat_faces = 0;       // three different vertices on one line (zero area)
  std::size_t duplicate_faces = 0;  // the vertices of an earlier face, in either winding
  bool closed() const { return boundary_edges == 0 && crowded_edges == 0; }
};

struct wfix_reach {
  bool rewritable = false;  // vertices, faces of three indices and face normals, as WFIX needs
  std::optional<std::size_t> seed;       // the seed face; none when every face is at the origin
  std::optional<std::size_t> seed_part;  // its part; none for a face that repeats a vertex
  bool seed_flipped = false;             // WFIX turns the seed round before it spreads
  std::size_t reached = 0;               // faces the sort gives the seed's winding, seed included
};

struct object_health {
  std::size_t file_bytes = 0;
  std::size_t bytes_after = 0;                // past the sections the flags announce
  std::array<std::int16_t, 3> low{}, high{};  // the box of the vertices (zero without any)
  std::size_t bad_index_faces = 0;            // an index at or past vertex_count; left out below
  std::size_t repeating_faces = 0;            // a vertex named twice; in no part
  std::size_t unused_vertices = 0;            // named by no face
  bool unused_sets_distance = false;          // one holds the largest positive coordinate, which no
                                              // used vertex reaches: it sets show's distance
  std::vector<part_health> parts;             // largest first, then in order of their first face
  wfix_reach wfix;
};

// The health of the object read from bytes (read_zm_object gave ok).
object_health examine_object(const std::vector<unsigned char>& bytes, const zm_object& object);

}  // namespace zm::tools::zminfo
