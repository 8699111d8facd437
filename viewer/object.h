#pragma once
// The viewer's object: the arrays that loading fills once and that every frame reads and
// refills. Each array is sized from the file's counts when the object is loaded and is not
// resized afterwards; nothing here is allocated inside the frame loop.

#include <array>
#include <cstdint>
#include <vector>

#include "viewer/rasterizer.h"

namespace zm::viewer {

struct vec3 {
  std::int32_t x = 0, y = 0, z = 0;
  bool operator==(const vec3&) const = default;
};

// Four vertex indices; a face read with three indices repeats its third in the fourth slot.
using viewer_face = std::array<std::uint16_t, 4>;

// One front-facing face of the current frame.
struct draw_record {
  std::uint16_t depth_key = 0;
  std::int16_t face = 0;
};

inline constexpr int DEPTH_BUCKETS = 256;
// Keys that differ by less than this are sorted in one pass of one bucket a key, the records
// taken in SORT_STREAMS streams at a time.
inline constexpr std::uint32_t DIRECT_BUCKETS = 4096;
inline constexpr int SORT_STREAMS = 4;

struct viewer_object {
  std::int16_t vertex_count = 0;
  std::int16_t face_count = 0;
  std::int16_t vertices_per_face = 0;
  std::int32_t depth_offset = 0;

  std::vector<vec3> vertices;
  std::vector<viewer_face> faces;
  std::vector<vec3> face_normals;
  std::vector<vec3> vertex_normals;
  // Bit i of entry g: face 8 g + i faces the viewer in the current frame.
  std::vector<std::uint8_t> front_bits;
  std::vector<draw_record> draw_records;
  // Each record's triangle as the filler takes it, gathered beside its depth key.
  std::vector<triangle_corners> record_corners;
  std::vector<std::uint16_t> vertex_depths;  // the low 16 bits of each vertex's view z
  // Each vertex's screen point and phong-map coordinates as one filler corner, for the
  // gathering.
  std::vector<triangle_corner> vertex_corners;

  // The depth order: the first sorted_count entries of draw_order index draw_records far to
  // near; sort_scratch holds the order after the first of the sort's two passes (where it
  // takes two), each entry a record's depth_key << 16 | its number; sort_places the counts and
  // places of the one-pass sort's buckets (SORT_STREAMS x DIRECT_BUCKETS).
  std::vector<std::int32_t> draw_order;
  std::vector<std::uint32_t> sort_scratch;
  std::vector<std::int32_t> sort_places;
  std::int32_t sorted_count = 0;
};

}  // namespace zm::viewer
