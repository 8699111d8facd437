/*
 * Draws a triangle with colours looked up in a 256 by 256 map, using positions with 8 fractional
 * bits. Clipping cuts the polygon against one side after another and hands the resulting fan to
 * the filler. The filler sorts the corners by row, splits the triangle at the middle corner's row
 * and walks a left and a right edge down it, drawing a row at each step.
 */
#include "tests/viewer/reference_rasterizer.h"

#include <vector>

namespace {

constexpr std::int64_t WIDTH = 320;

struct edge {
  std::int64_t x, u, v;     // position, 8 fractional bits
  std::int64_t sx, su, sv;  // row steps
};

// Both ends round to the nearest column and are included; nothing is drawn if the right one falls
// left of the left one. Map coordinates wrap modulo 256, u choosing the map's row and v its
// column.
void draw_row(std::uint8_t* pixels, const std::uint8_t* map, std::int64_t y, const edge& left,
              std::int64_t xR, std::int64_t du, std::int64_t dv) {
  const std::int64_t first = (left.x + 128) >> 8;
  const std::int64_t last = (xR + 128) >> 8;
  for (std::int64_t k = 0; k <= last - first; ++k) {
    const std::int64_t row = ((left.u + k * du) >> 8) & 255;
    const std::int64_t column = ((left.v + k * dv) >> 8) & 255;
    pixels[y * WIDTH + first + k] = map[row * 256 + column];
  }
}

// Dividing by rows + 1 avoids a zero divisor on flat edges and stops one step short of the end: 0
// to 10 over 4 rows steps by 512, giving x 0, 2, 4, 6, 8.
std::int64_t step(std::int64_t to, std::int64_t from, std::int64_t rows) {
  return ((to - from) * 256) / (rows + 1);
}

edge edge_from(const reference_vertex& from, const reference_vertex& to) {
  return {from.x * 256,
          from.u * 256,
          from.v * 256,
          step(to.x, from.x, to.y - from.y),
          step(to.u, from.u, to.y - from.y),
          step(to.v, from.v, to.y - from.y)};
}

void advance(edge& e) {
  e.x += e.sx;
  e.u += e.su;
  e.v += e.sv;
}

}  // namespace

void reference_fill_triangle(std::uint8_t* pixels, const std::uint8_t* map, reference_vertex p0,
                             reference_vertex p1, reference_vertex p2) {
  reference_vertex a, b, c;  // top, bottom, middle
  if (p0.y < p1.y) {
    a = p0;
    b = p1;
  } else {
    a = p1;
    b = p0;
  }
  if (p2.y < a.y) {
    c = a;
    a = p2;
  } else if (p2.y > b.y) {
    c = b;
    b = p2;
  } else {
    c = p2;
  }
  // Without height there is no row to split at, and t would divide by zero.
  if (b.y == a.y) return;
  // d is the point of the long edge a-b on c's row. Both divisions round: with c 10 rows down of
  // 30, t is 85, and a width of 30 gives 9, not 10.
  const std::int64_t t = ((c.y - a.y) * 256) / (b.y - a.y);
  const reference_vertex d{a.x + (((b.x - a.x) * t) >> 8), c.y, a.u + (((b.u - a.u) * t) >> 8),
                           a.v + (((b.v - a.v) * t) >> 8)};
  if (c.x < d.x) {
    const std::int64_t du = ((d.u - c.u) * 256) / (d.x - c.x + 1);
    const std::int64_t dv = ((d.v - c.v) * 256) / (d.x - c.x + 1);
    edge left = edge_from(a, c);
    edge right = edge_from(a, b);
    for (std::int64_t y = a.y; y <= c.y; ++y) {
      draw_row(pixels, map, y, left, right.x, du, dv);
      advance(left);
      advance(right);
    }
    // The loop left this edge one row past c.y, which the lower half draws again, so it goes back
    // a step.
    right.x -= right.sx;
    left = edge_from(c, b);
    for (std::int64_t y = c.y; y <= b.y; ++y) {
      draw_row(pixels, map, y, left, right.x, du, dv);
      advance(left);
      advance(right);
    }
  } else {
    const std::int64_t du = ((c.u - d.u) * 256) / (c.x - d.x + 1);
    const std::int64_t dv = ((c.v - d.v) * 256) / (c.x - d.x + 1);
    edge left = edge_from(a, b);
    edge right = edge_from(a, c);
    for (std::int64_t y = a.y; y <= c.y; ++y) {
      draw_row(pixels, map, y, left, right.x, du, dv);
      advance(left);
      advance(right);
    }
    left.x -= left.sx;
    left.u -= left.su;
    left.v -= left.sv;
    // Only the slope changes: after its rows + 1 steps x has already reached c.x, less the
    // truncated remainders.
    right.sx = step(b.x, c.x, b.y - c.y);
    for (std::int64_t y = c.y; y <= b.y; ++y) {
      draw_row(pixels, map, y, left, right.x, du, dv);
      advance(left);
      advance(right);
    }
  }
}

namespace {

struct boundary {
  bool vertical;      // x = edge, or else y = edge
  bool keep_greater;  // inside is >= edge, or else <= edge
  std::int64_t edge;
};

bool inside(const reference_vertex& p, const boundary& b) {
  const std::int64_t c = b.vertical ? p.x : p.y;
  return b.keep_greater ? c >= b.edge : c <= b.edge;
}

// Needs ic != pc, which holds because the ends lie on different sides. Truncation makes direction
// matter: q from 0 to 100 over c from -10 to 20 crosses 0 at 33, but at 34 when swapped.
std::int64_t cross(std::int64_t pq, std::int64_t iq, std::int64_t edge, std::int64_t pc,
                   std::int64_t ic) {
  return pq + ((iq - pq) * (edge - pc)) / (ic - pc);
}

reference_vertex crossing(const reference_vertex& p, const reference_vertex& i, const boundary& b) {
  if (b.vertical)
    return {b.edge, cross(p.y, i.y, b.edge, p.x, i.x), cross(p.u, i.u, b.edge, p.x, i.x),
            cross(p.v, i.v, b.edge, p.x, i.x)};
  return {cross(p.x, i.x, b.edge, p.y, i.y), b.edge, cross(p.u, i.u, b.edge, p.y, i.y),
          cross(p.v, i.v, b.edge, p.y, i.y)};
}

}  // namespace

void reference_draw_clipped_triangle(std::uint8_t* pixels, const std::uint8_t* map,
                                     reference_vertex p0, reference_vertex p1,
                                     reference_vertex p2) {
  std::vector<reference_vertex> polygon = {p0, p1, p2};
  const boundary passes[] = {
      {true, true, 0}, {true, false, 255}, {false, true, 0}, {false, false, 199}};
  for (const boundary& b : passes) {
    std::vector<reference_vertex> out;
    for (std::size_t k = 0; k < polygon.size(); ++k) {
      const reference_vertex& i = polygon[k];
      const reference_vertex& p = polygon[k == 0 ? polygon.size() - 1 : k - 1];
      // The crossing goes before i, keeping the corners in order around the polygon.
      if (inside(p, b) != inside(i, b)) out.push_back(crossing(p, i, b));
      if (inside(i, b)) out.push_back(i);
    }
    polygon = out;
  }
  // Written as k + 1 < size so that an empty polygon cannot wrap the unsigned size.
  for (std::size_t k = 1; k + 1 < polygon.size(); ++k)
    reference_fill_triangle(pixels, map, polygon[0], polygon[k], polygon[k + 1]);
}
