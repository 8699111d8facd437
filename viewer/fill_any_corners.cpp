// The filler for corners anywhere on the 16-bit plane: every division and every scan line
// tested, each row cut at columns 0 and 255, a part of the triangle above row 0 or below row
// 199 not drawn at all.

#include <cstdint>

#include "viewer/display.h"
#include "viewer/fixed_point.h"
#include "viewer/small_division.h"
#include "viewer/span_rows.h"

namespace zm::viewer {

namespace {

struct corner {
  std::int32_t x, y, u, v;
};

inline std::uint8_t map_cell(const std::uint8_t* map, std::int32_t u, std::int32_t v) {
  return map[(static_cast<std::uint32_t>(u) & 0xFF00u) |
             ((static_cast<std::uint32_t>(v) >> 8) & 0xFFu)];
}

// One scan line from the left edge (xL, 8 fractional bits; its map coordinates u, v) to the
// right edge xR, the map coordinates stepping by du, dv from pixel to pixel.
void draw_row(std::uint8_t* row_start, const std::uint8_t* map, std::int32_t xL, std::int32_t u,
              std::int32_t v, std::int32_t xR, std::int32_t du, std::int32_t dv) {
  auto [first, last] = columns_of(xL, xR);
  if (first < 0 && last >= 0) {
    u = add32(u, mul32(-first, du));
    v = add32(v, mul32(-first, dv));
    first = 0;
  }
  if (last > CLIP_RIGHT) last = CLIP_RIGHT;
  if (first < 0 || first > CLIP_RIGHT) return;
  for (std::int32_t x = first; x <= last; ++x, u = add32(u, du), v = add32(v, dv))
    row_start[x] = map_cell(map, u, v);
}

// The row step of an edge: (difference x 256) / (rows + 1), truncated.
inline std::int32_t edge_step(std::int32_t to, std::int32_t from, std::int32_t rows_plus_one) {
  return divide_small(mul32(sub32(to, from), 256), rows_plus_one);
}

}  // namespace

void fill_any_corners(std::uint8_t* pixels, const std::uint8_t* map, const triangle_corner& c0,
                      const triangle_corner& c1, const triangle_corner& c2) {
  corner a, b, c;  // top, bottom, middle
  if (c0.y < c1.y) {
    a = {c0.x, c0.y, c0.u, c0.v};
    b = {c1.x, c1.y, c1.u, c1.v};
  } else {
    a = {c1.x, c1.y, c1.u, c1.v};
    b = {c0.x, c0.y, c0.u, c0.v};
  }
  if (c2.y < a.y) {
    c = a;
    a = {c2.x, c2.y, c2.u, c2.v};
  } else if (c2.y > b.y) {
    c = b;
    b = {c2.x, c2.y, c2.u, c2.v};
  } else {
    c = {c2.x, c2.y, c2.u, c2.v};
  }
  if (b.y == a.y) return;
  if (a.y < 0 || b.y > CLIP_BOTTOM) return;  // rows outside the rectangle: nothing is drawn

  // The point D of the long edge A-B on the middle corner's row.
  const std::int32_t t = divide_small(mul32(c.y - a.y, 256), b.y - a.y);
  const std::int32_t dx = add32(a.x, mul32(b.x - a.x, t) >> 8);
  const std::int32_t du_d = add32(a.u, mul32(b.u - a.u, t) >> 8);
  const std::int32_t dv_d = add32(a.v, mul32(b.v - a.v, t) >> 8);

  const std::int32_t upper_rows = c.y - a.y + 1;
  const std::int32_t lower_rows = b.y - c.y + 1;
  const std::int32_t long_rows = b.y - a.y + 1;
  // The middle corner left of the long edge breaks the left edge at C; on or right of it, the
  // right edge. Both parts are drawn by the one loop below; the row C.y is drawn by each.
  const bool middle_left = c.x < dx;
  std::int32_t du, dv, sxL, suL, svL, sxR;
  if (middle_left) {
    du = divide_small(mul32(sub32(du_d, c.u), 256), dx - c.x + 1);
    dv = divide_small(mul32(sub32(dv_d, c.v), 256), dx - c.x + 1);
    sxL = edge_step(c.x, a.x, upper_rows);
    suL = edge_step(c.u, a.u, upper_rows);
    svL = edge_step(c.v, a.v, upper_rows);
    sxR = edge_step(b.x, a.x, long_rows);
  } else {
    du = divide_small(mul32(sub32(c.u, du_d), 256), c.x - dx + 1);
    dv = divide_small(mul32(sub32(c.v, dv_d), 256), c.x - dx + 1);
    sxL = edge_step(b.x, a.x, long_rows);
    suL = edge_step(b.u, a.u, long_rows);
    svL = edge_step(b.v, a.v, long_rows);
    sxR = edge_step(c.x, a.x, upper_rows);
  }
  std::int32_t xL = a.x * 256, xR = a.x * 256;
  std::int32_t uL = mul32(a.u, 256), vL = mul32(a.v, 256);
  std::int32_t y = a.y, end = c.y;
  for (int part = 0; part < 2; ++part) {
    for (; y <= end; ++y) {
      draw_row(pixels + y * SCREEN_WIDTH, map, xL, uL, vL, xR, du, dv);
      xL = add32(xL, sxL);
      uL = add32(uL, suL);
      vL = add32(vL, svL);
      xR = add32(xR, sxR);
    }
    if (part == 1) break;
    if (middle_left) {
      // The right edge takes its last step back; the left edge starts again at C exactly.
      xR = sub32(xR, sxR);
      xL = c.x * 256;
      uL = mul32(c.u, 256);
      vL = mul32(c.v, 256);
      sxL = edge_step(b.x, c.x, lower_rows);
      suL = edge_step(b.u, c.u, lower_rows);
      svL = edge_step(b.v, c.v, lower_rows);
    } else {
      // The left edge takes its last step back; the right edge goes on from where it stands.
      xL = sub32(xL, sxL);
      uL = sub32(uL, suL);
      vL = sub32(vL, svL);
      sxR = edge_step(b.x, c.x, lower_rows);
    }
    y = c.y;
    end = b.y;
  }
}

}  // namespace zm::viewer
