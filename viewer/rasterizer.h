#pragma once
// The triangle filler: clips a screen triangle to columns 0 to 255 and rows 0 to 199 and fills
// it span by span with cells of the phong map, addressed by map coordinates interpolated
// linearly from the corners (rows of the map are u, columns v).

#include <array>
#include <cstdint>

namespace zm::viewer {

inline constexpr int CLIP_RIGHT = 255;   // the last drawable column
inline constexpr int CLIP_BOTTOM = 199;  // the last drawable row

// Where a triangle is drawn: the 320 x 200 back buffer and the 256 x 256 phong map.
struct render_target {
  std::uint8_t* pixels;
  const std::uint8_t* map;
};

// A corner on the screen (x, y anywhere on the 16-bit plane) with its map coordinates u and v.
struct triangle_corner {
  std::int16_t x, y, u, v;
};
using triangle_corners = std::array<triangle_corner, 3>;

// Draws the part of the triangle inside the drawable rectangle.
void draw_clipped_triangle(const render_target& target, const triangle_corners& corners);

// The same for a triangle whose corners all lie inside the drawable rectangle. Every pixel it
// writes lies inside the rectangle whatever the corners: a triangle reaching above row 0 or
// below row 199 draws nothing, a scan line is cut at columns 0 and 255.
void fill_triangle(const render_target& target, const triangle_corners& corners);

// Draws corners[order[n]] for n from 0 to count - 1, in that order, as draw_clipped_triangle
// would draw each.
void draw_triangles(const render_target& target, const triangle_corners* corners,
                    const std::int32_t* order, int count);

}  // namespace zm::viewer
