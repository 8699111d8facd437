#include "viewer/rasterizer.h"

#include <cstdint>
#include <cstring>

#include "viewer/display.h"
#include "viewer/fixed_point.h"
#include "viewer/small_division.h"

namespace {

struct corner {
  std::int32_t x, y, u, v;
};

// The map coordinates u and v of a point travel together in one 64-bit word: the low 16 bits
// of u in bits 0 to 15, those of v in bits 48 to 63, and bits 16 to 47 a buffer that takes u's
// carries and borrows. The buffer starts at 2^31 and a triangle moves it by far less than that,
// so nothing ever passes into v; v's own carries leave the word. A map cell needs only bits 8
// to 15 of each coordinate, and the word keeps the low 16 bits of both exactly under addition
// and subtraction; this way the cell's row is one mask of the word and its column one shift.
using packed_uv = std::uint64_t;
constexpr packed_uv UV_BUFFER = packed_uv{1} << 47;

inline packed_uv pack_step(std::int32_t du, std::int32_t dv) {
  return (packed_uv{static_cast<std::uint32_t>(dv) & 0xFFFFu} << 48) |
         (static_cast<std::uint32_t>(du) & 0xFFFFu);
}
inline packed_uv pack_uv(std::int32_t u, std::int32_t v) { return pack_step(u, v) | UV_BUFFER; }
inline std::int32_t u_of(packed_uv p) { return static_cast<std::int32_t>(p & 0xFFFFu); }
inline std::int32_t v_of(packed_uv p) { return static_cast<std::int32_t>(p >> 48); }

// The cell in row (u >> 8) mod 256 and column (v >> 8) mod 256.
inline std::uint8_t map_cell(const std::uint8_t* map, packed_uv p) {
  return map[(p & 0xFF00u) | (p >> 56)];
}

// Two ways to fill: for corners inside the drawable rectangle, which every caller passes,
// nothing can reach outside it (the edges step by truncated fractions of their corner
// differences, so each stays between its corners; the right edge that goes on past the middle
// corner included) and all divisions are in range; any other corners take the tests.
enum class corners { inside, anywhere };

template <corners where>
inline std::int32_t divide(std::int32_t n, std::int32_t d) {
  if constexpr (where == corners::inside)
    return divide_in_range(n, d);
  else
    return divide_small(n, d);
}

// One scan line from the left edge (xL, 8 fractional bits; its map coordinates uv) to the right
// edge xR, the map coordinates stepping by duv from pixel to pixel.
template <corners where>
inline void draw_row(std::uint8_t* row_start, const std::uint8_t* map, std::int32_t xL,
                     packed_uv uv, std::int32_t xR, packed_uv duv, std::int32_t du,
                     std::int32_t dv) {
  std::int32_t first = add32(xL, 128) >> 8;
  std::int32_t last = add32(xR, 128) >> 8;
  if constexpr (where == corners::anywhere) {
    if (first < 0 || last > CLIP_RIGHT) {
      if (first < 0 && last >= 0) {
        uv = pack_uv(add32(u_of(uv), mul32(-first, du)), add32(v_of(uv), mul32(-first, dv)));
        first = 0;
      }
      if (last > CLIP_RIGHT) last = CLIP_RIGHT;
      if (first < 0 || first > CLIP_RIGHT) return;
    }
  }
  if (last < first) return;
  std::uint8_t* row = row_start + first;
  const std::int32_t count = last - first + 1;
  // The first four pixels as one word, merged into the row under the mask of the span's own
  // pixels: most spans are that short, and this way they take no loop. The row has room for
  // the word, since first <= 255.
  std::uint32_t word = map_cell(map, uv);
  word |= static_cast<std::uint32_t>(map_cell(map, uv + duv)) << 8;
  word |= static_cast<std::uint32_t>(map_cell(map, uv + 2 * duv)) << 16;
  word |= static_cast<std::uint32_t>(map_cell(map, uv + 3 * duv)) << 24;
  const std::uint32_t mask = count >= 4 ? ~0u : (1u << (8 * count)) - 1;
  std::uint32_t old;
  std::memcpy(&old, row, 4);
  old = (old & ~mask) | (word & mask);
  std::memcpy(row, &old, 4);
  uv += 4 * duv;
  for (std::int32_t k = 4; k < count; ++k, uv += duv) row[k] = map_cell(map, uv);
}

// The row step of an edge: (difference x 256) / (rows + 1), truncated.
template <corners where>
inline std::int32_t edge_step(std::int32_t to, std::int32_t from, std::int32_t rows_plus_one) {
  return divide<where>(mul32(sub32(to, from), 256), rows_plus_one);
}

inline bool in_rect(std::int32_t x, std::int32_t y) {
  return static_cast<std::uint32_t>(x) <= CLIP_RIGHT &&
         static_cast<std::uint32_t>(y) <= CLIP_BOTTOM;
}

template <corners where>
void fill_corners(const render_target& target, const corner& c0, const corner& c1,
                  const corner& c2) {
  corner a, b, c;  // top, bottom, middle
  if (c0.y < c1.y) {
    a = c0;
    b = c1;
  } else {
    a = c1;
    b = c0;
  }
  if (c2.y < a.y) {
    c = a;
    a = c2;
  } else if (c2.y > b.y) {
    c = b;
    b = c2;
  } else {
    c = c2;
  }
  if (b.y == a.y) return;
  if constexpr (where == corners::anywhere) {
    // Rows outside the rectangle: nothing is drawn then.
    if (a.y < 0 || b.y > CLIP_BOTTOM) return;
  }

  // The point of the long edge A-B on the middle corner's row.
  const std::int32_t t = divide<where>(mul32(c.y - a.y, 256), b.y - a.y);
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
    du = divide<where>(mul32(sub32(du_d, c.u), 256), dx - c.x + 1);
    dv = divide<where>(mul32(sub32(dv_d, c.v), 256), dx - c.x + 1);
    sxL = edge_step<where>(c.x, a.x, upper_rows);
    suL = edge_step<where>(c.u, a.u, upper_rows);
    svL = edge_step<where>(c.v, a.v, upper_rows);
    sxR = edge_step<where>(b.x, a.x, long_rows);
  } else {
    du = divide<where>(mul32(sub32(c.u, du_d), 256), c.x - dx + 1);
    dv = divide<where>(mul32(sub32(c.v, dv_d), 256), c.x - dx + 1);
    sxL = edge_step<where>(b.x, a.x, long_rows);
    suL = edge_step<where>(b.u, a.u, long_rows);
    svL = edge_step<where>(b.v, a.v, long_rows);
    sxR = edge_step<where>(c.x, a.x, upper_rows);
  }
  const packed_uv duv = pack_step(du, dv);
  std::int32_t xL = a.x * 256, xR = a.x * 256;
  packed_uv uvL = pack_uv(mul32(a.u, 256), mul32(a.v, 256));
  packed_uv suvL = pack_step(suL, svL);
  std::int32_t y = a.y, end = c.y;
  std::uint8_t* row_start = target.pixels + a.y * SCREEN_WIDTH;
  for (int part = 0; part < 2; ++part) {
    for (; y <= end; ++y, row_start += SCREEN_WIDTH) {
      draw_row<where>(row_start, target.map, xL, uvL, xR, duv, du, dv);
      xL = add32(xL, sxL);
      uvL += suvL;
      xR = add32(xR, sxR);
    }
    if (part == 1) break;
    if (middle_left) {
      // The right edge takes its last step back; the left edge starts again at C exactly.
      xR = sub32(xR, sxR);
      xL = c.x * 256;
      uvL = pack_uv(mul32(c.u, 256), mul32(c.v, 256));
      sxL = edge_step<where>(b.x, c.x, lower_rows);
      suvL =
          pack_step(edge_step<where>(b.u, c.u, lower_rows), edge_step<where>(b.v, c.v, lower_rows));
    } else {
      // The left edge takes its last step back; the right edge goes on from where it stands.
      xL = sub32(xL, sxL);
      uvL -= suvL;
      sxR = edge_step<where>(b.x, c.x, lower_rows);
    }
    y = c.y;
    end = b.y;
    row_start = target.pixels + c.y * SCREEN_WIDTH;
  }
}

}  // namespace

void fill_triangle(const render_target& target, std::int16_t x0, std::int16_t y0, std::int16_t x1,
                   std::int16_t y1, std::int16_t x2, std::int16_t y2, std::int16_t u0,
                   std::int16_t v0, std::int16_t u1, std::int16_t v1, std::int16_t u2,
                   std::int16_t v2) {
  const corner c0{x0, y0, u0, v0}, c1{x1, y1, u1, v1}, c2{x2, y2, u2, v2};
  if (in_rect(x0, y0) && in_rect(x1, y1) && in_rect(x2, y2))
    fill_corners<corners::inside>(target, c0, c1, c2);
  else
    fill_corners<corners::anywhere>(target, c0, c1, c2);
}

namespace {

constexpr int CLIP_CAPACITY = 8;

struct clip_vertex {
  std::int32_t x, y, u, v;
};

enum class boundary { left, right, top, bottom };

inline bool inside(const clip_vertex& p, boundary side) {
  switch (side) {
    case boundary::left: return p.x >= 0;
    case boundary::right: return p.x <= CLIP_RIGHT;
    case boundary::top: return p.y >= 0;
    case boundary::bottom: return p.y <= CLIP_BOTTOM;
  }
  return false;
}

// q of the crossing point: p.q + ((i.q - p.q) (edge - p.c)) / (i.c - p.c), the product in full.
inline std::int32_t cross_at(std::int32_t pq, std::int32_t iq, std::int32_t edge, std::int32_t pc,
                             std::int32_t ic) {
  const std::int64_t product = (std::int64_t{iq} - pq) * (std::int64_t{edge} - pc);
  return static_cast<std::int32_t>(pq + product / (std::int64_t{ic} - pc));
}

clip_vertex crossing(const clip_vertex& p, const clip_vertex& i, boundary side) {
  clip_vertex r;
  if (side == boundary::left || side == boundary::right) {
    const std::int32_t edge = side == boundary::left ? 0 : CLIP_RIGHT;
    r.x = edge;
    r.y = cross_at(p.y, i.y, edge, p.x, i.x);
    r.u = cross_at(p.u, i.u, edge, p.x, i.x);
    r.v = cross_at(p.v, i.v, edge, p.x, i.x);
  } else {
    const std::int32_t edge = side == boundary::top ? 0 : CLIP_BOTTOM;
    r.y = edge;
    r.x = cross_at(p.x, i.x, edge, p.y, i.y);
    r.u = cross_at(p.u, i.u, edge, p.y, i.y);
    r.v = cross_at(p.v, i.v, edge, p.y, i.y);
  }
  return r;
}

int clip_pass(const clip_vertex* source, int n, clip_vertex* target, boundary side) {
  int m = 0;
  for (int k = 0; k < n; ++k) {
    const clip_vertex& i = source[k];
    const clip_vertex& p = source[k == 0 ? n - 1 : k - 1];
    const bool p_in = inside(p, side);
    const bool i_in = inside(i, side);
    if (p_in != i_in && m < CLIP_CAPACITY) target[m++] = crossing(p, i, side);
    if (i_in && m < CLIP_CAPACITY) target[m++] = i;
  }
  return m;
}

inline std::int16_t as16(std::int32_t value) { return static_cast<std::int16_t>(value); }

}  // namespace

void draw_clipped_triangle(const render_target& target, std::int16_t x0, std::int16_t y0,
                           std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2,
                           std::int16_t u0, std::int16_t v0, std::int16_t u1, std::int16_t v1,
                           std::int16_t u2, std::int16_t v2) {
  if (in_rect(x0, y0) && in_rect(x1, y1) && in_rect(x2, y2)) {
    fill_corners<corners::inside>(target, {x0, y0, u0, v0}, {x1, y1, u1, v1}, {x2, y2, u2, v2});
    return;
  }
  clip_vertex a[CLIP_CAPACITY] = {{x0, y0, u0, v0}, {x1, y1, u1, v1}, {x2, y2, u2, v2}};
  clip_vertex b[CLIP_CAPACITY];
  int n = clip_pass(a, 3, b, boundary::left);
  n = clip_pass(b, n, a, boundary::right);
  n = clip_pass(a, n, b, boundary::top);
  n = clip_pass(b, n, a, boundary::bottom);
  for (int k = 1; k + 1 < n; ++k) {
    fill_triangle(target, as16(a[0].x), as16(a[0].y), as16(a[k].x), as16(a[k].y), as16(a[k + 1].x),
                  as16(a[k + 1].y), as16(a[0].u), as16(a[0].v), as16(a[k].u), as16(a[k].v),
                  as16(a[k + 1].u), as16(a[k + 1].v));
  }
}
