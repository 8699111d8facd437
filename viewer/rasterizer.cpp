#include "viewer/rasterizer.h"

#include <cstdint>

#include "viewer/display.h"
#include "viewer/fixed_point.h"

namespace {

struct corner {
  std::int32_t x, y, u, v;
};

// One scan line from the left edge (xL, uL, vL) to the right edge xR, 8 fractional bits each.
inline void draw_row(const render_target& target, std::int32_t y, std::int32_t xL,
                     std::int32_t uL, std::int32_t vL, std::int32_t xR, std::int32_t du,
                     std::int32_t dv) {
  std::int32_t first = add32(xL, 128) >> 8;
  std::int32_t last = add32(xR, 128) >> 8;
  if (last < first || y < 0 || y > CLIP_BOTTOM) return;
  std::int32_t k = 0;
  if (first < 0) k = -first;  // never for corners inside the rectangle; keeps writes in it
  if (last > CLIP_RIGHT) last = CLIP_RIGHT;
  std::uint8_t* row = target.pixels + y * SCREEN_WIDTH + first;
  const std::uint8_t* map = target.map;
  std::uint32_t u = static_cast<std::uint32_t>(add32(uL, mul32(k, du)));
  std::uint32_t v = static_cast<std::uint32_t>(add32(vL, mul32(k, dv)));
  const std::uint32_t su = static_cast<std::uint32_t>(du);
  const std::uint32_t sv = static_cast<std::uint32_t>(dv);
  for (std::int32_t n = last - first; k <= n; ++k) {
    row[k] = map[((u >> 8) & 0xFFu) << 8 | ((v >> 8) & 0xFFu)];
    u += su;
    v += sv;
  }
}

// The row step of an edge: (difference x 256) / (rows + 1), truncated.
inline std::int32_t edge_step(std::int32_t to, std::int32_t from, std::int32_t rows_plus_one) {
  return div32(mul32(sub32(to, from), 256), rows_plus_one);
}

}  // namespace

void fill_triangle(const render_target& target, std::int16_t x0, std::int16_t y0,
                   std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2,
                   std::int16_t u0, std::int16_t v0, std::int16_t u1, std::int16_t v1,
                   std::int16_t u2, std::int16_t v2) {
  const corner c0{x0, y0, u0, v0}, c1{x1, y1, u1, v1}, c2{x2, y2, u2, v2};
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

  // The point of the long edge A-B on the middle corner's row.
  const std::int32_t t = div32(mul32(c.y - a.y, 256), b.y - a.y);
  const std::int32_t dx = add32(a.x, mul32(b.x - a.x, t) >> 8);
  const std::int32_t du_d = add32(a.u, mul32(b.u - a.u, t) >> 8);
  const std::int32_t dv_d = add32(a.v, mul32(b.v - a.v, t) >> 8);

  const std::int32_t upper_rows = c.y - a.y + 1;
  const std::int32_t lower_rows = b.y - c.y + 1;
  const std::int32_t long_rows = b.y - a.y + 1;
  std::int32_t xL = a.x * 256, uL = mul32(a.u, 256), vL = mul32(a.v, 256);
  std::int32_t xR = a.x * 256;
  std::int32_t sxL, suL, svL, sxR, du, dv;

  if (c.x < dx) {
    // Middle corner left of the long edge: the left edge breaks at C.
    du = div32(mul32(sub32(du_d, c.u), 256), dx - c.x + 1);
    dv = div32(mul32(sub32(dv_d, c.v), 256), dx - c.x + 1);
    sxL = edge_step(c.x, a.x, upper_rows);
    suL = edge_step(c.u, a.u, upper_rows);
    svL = edge_step(c.v, a.v, upper_rows);
    sxR = edge_step(b.x, a.x, long_rows);
    for (std::int32_t y = a.y; y <= c.y; ++y) {
      draw_row(target, y, xL, uL, vL, xR, du, dv);
      xL = add32(xL, sxL);
      uL = add32(uL, suL);
      vL = add32(vL, svL);
      xR = add32(xR, sxR);
    }
    xR = sub32(xR, sxR);
    xL = c.x * 256;
    uL = mul32(c.u, 256);
    vL = mul32(c.v, 256);
    sxL = edge_step(b.x, c.x, lower_rows);
    suL = edge_step(b.u, c.u, lower_rows);
    svL = edge_step(b.v, c.v, lower_rows);
  } else {
    // Middle corner on or right of the long edge: the right edge breaks at C.
    du = div32(mul32(sub32(c.u, du_d), 256), c.x - dx + 1);
    dv = div32(mul32(sub32(c.v, dv_d), 256), c.x - dx + 1);
    sxL = edge_step(b.x, a.x, long_rows);
    suL = edge_step(b.u, a.u, long_rows);
    svL = edge_step(b.v, a.v, long_rows);
    sxR = edge_step(c.x, a.x, upper_rows);
    for (std::int32_t y = a.y; y <= c.y; ++y) {
      draw_row(target, y, xL, uL, vL, xR, du, dv);
      xL = add32(xL, sxL);
      uL = add32(uL, suL);
      vL = add32(vL, svL);
      xR = add32(xR, sxR);
    }
    xL = sub32(xL, sxL);
    uL = sub32(uL, suL);
    vL = sub32(vL, svL);
    sxR = edge_step(b.x, c.x, lower_rows);
  }
  for (std::int32_t y = c.y; y <= b.y; ++y) {
    draw_row(target, y, xL, uL, vL, xR, du, dv);
    xL = add32(xL, sxL);
    uL = add32(uL, suL);
    vL = add32(vL, svL);
    xR = add32(xR, sxR);
  }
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
  auto in_rect = [](std::int16_t x, std::int16_t y) {
    return x >= 0 && x <= CLIP_RIGHT && y >= 0 && y <= CLIP_BOTTOM;
  };
  if (in_rect(x0, y0) && in_rect(x1, y1) && in_rect(x2, y2)) {
    fill_triangle(target, x0, y0, x1, y1, x2, y2, u0, v0, u1, v1, u2, v2);
    return;
  }
  clip_vertex a[CLIP_CAPACITY] = {{x0, y0, u0, v0}, {x1, y1, u1, v1}, {x2, y2, u2, v2}};
  clip_vertex b[CLIP_CAPACITY];
  int n = clip_pass(a, 3, b, boundary::left);
  n = clip_pass(b, n, a, boundary::right);
  n = clip_pass(a, n, b, boundary::top);
  n = clip_pass(b, n, a, boundary::bottom);
  for (int k = 1; k + 1 < n; ++k) {
    fill_triangle(target, as16(a[0].x), as16(a[0].y), as16(a[k].x), as16(a[k].y),
                  as16(a[k + 1].x), as16(a[k + 1].y), as16(a[0].u), as16(a[0].v),
                  as16(a[k].u), as16(a[k].v), as16(a[k + 1].u), as16(a[k + 1].v));
  }
}
