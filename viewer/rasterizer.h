#pragma once
// The triangle filler: clips a screen triangle to columns 0 to 255 and rows 0 to 199 and fills
// it span by span with cells of the phong map, addressed by map coordinates interpolated
// linearly from the corners (rows of the map are u, columns v).

#include <cstdint>

inline constexpr int CLIP_RIGHT = 255;   // the last drawable column
inline constexpr int CLIP_BOTTOM = 199;  // the last drawable row

// Where a triangle is drawn: the 320 x 200 back buffer and the 256 x 256 phong map.
struct render_target {
  std::uint8_t* pixels;
  const std::uint8_t* map;
};

// Corners (x0, y0), (x1, y1), (x2, y2) anywhere on the 16-bit plane; map coordinates u and v
// of each corner 0 to 255. Draws the part inside the drawable rectangle.
void draw_clipped_triangle(const render_target& target, std::int16_t x0, std::int16_t y0,
                           std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2,
                           std::int16_t u0, std::int16_t v0, std::int16_t u1, std::int16_t v1,
                           std::int16_t u2, std::int16_t v2);

// The same for a triangle whose corners all lie inside the drawable rectangle. Every pixel it
// writes lies inside the rectangle whatever the arguments: a triangle reaching above row 0 or
// below row 199 draws nothing, a scan line is cut at columns 0 and 255.
void fill_triangle(const render_target& target, std::int16_t x0, std::int16_t y0, std::int16_t x1,
                   std::int16_t y1, std::int16_t x2, std::int16_t y2, std::int16_t u0,
                   std::int16_t v0, std::int16_t u1, std::int16_t v1, std::int16_t u2,
                   std::int16_t v2);
