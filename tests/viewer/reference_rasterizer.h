#pragma once
// A plain triangle filler and clipper for the tests, written step by step from the drawing
// rules with 64-bit values and no shortcuts: the viewer's optimised filler must draw exactly
// the same pixels.

#include <cstdint>

struct reference_vertex {
  std::int64_t x, y, u, v;
};

// One triangle with all corners in columns 0 to 255 and rows 0 to 199.
void reference_fill_triangle(std::uint8_t* pixels, const std::uint8_t* map, reference_vertex p0,
                             reference_vertex p1, reference_vertex p2);

// Any triangle: clipped to the drawable rectangle and filled as a fan.
void reference_draw_clipped_triangle(std::uint8_t* pixels, const std::uint8_t* map,
                                     reference_vertex p0, reference_vertex p1, reference_vertex p2);
