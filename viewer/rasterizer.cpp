/*
 * Draws map-shaded triangles through whichever span writer the processor supports. Triangles
 * wholly inside the drawable rectangle go straight to the chosen filler; draw_clipped_triangle
 * cuts others against the four edges in turn and fills the remaining polygon as a fan. Whole lists
 * are handed to the chosen writer's own list function. The choice lives in three file-level
 * variables that use_span_writer changes together without locking, so it must not run while
 * another thread draws.
 */
#include "viewer/rasterizer.h"

#include <cstdint>

#include "viewer/display.h"
#include "viewer/fixed_point.h"
#include "viewer/span_rows.h"

namespace {

using fill_function = void (*)(const render_target&, const triangle_corners&);
using list_function = void (*)(const render_target&, const triangle_corners*, const std::int32_t*,
                               int);

// A build without ZM_AVX2_WRITER answers false for avx2, which makes best_writer settle on plain.
bool processor_has(span_writer writer) {
#if defined(ZM_AVX2_WRITER)
  if (writer == span_writer::avx2) {
    __builtin_cpu_init();  // this may run before the constructors that would call it
    return __builtin_cpu_supports("avx2") != 0;
  }
#endif
  return writer == span_writer::plain;
}

fill_function fill_of([[maybe_unused]] span_writer writer) {
#if defined(ZM_AVX2_WRITER)
  if (writer == span_writer::avx2) return fill_inside_avx2;
#endif
  return fill_inside_plain;
}

list_function list_of([[maybe_unused]] span_writer writer) {
#if defined(ZM_AVX2_WRITER)
  if (writer == span_writer::avx2) return draw_triangles_avx2;
#endif
  return draw_triangles_plain;
}

span_writer best_writer() {
  return processor_has(span_writer::avx2) ? span_writer::avx2 : span_writer::plain;
}

// These three are initialised in the order they stand, and both pointers are derived from
// chosen_writer, so it must stay first.
span_writer chosen_writer = best_writer();
fill_function fill_inside = fill_of(chosen_writer);
list_function draw_list = list_of(chosen_writer);

// The unsigned cast folds both range tests into one comparison: x = -1 becomes 65535, which is
// above 255, so it fails like a column too far right.
inline bool in_rect(const triangle_corner& c) {
  return static_cast<std::uint16_t>(c.x) <= CLIP_RIGHT &&
         static_cast<std::uint16_t>(c.y) <= CLIP_BOTTOM;
}

}  // namespace

span_writer current_span_writer() { return chosen_writer; }

// A refused writer leaves the current choice untouched.
bool use_span_writer(span_writer writer) {
  if (!processor_has(writer)) return false;
  chosen_writer = writer;
  fill_inside = fill_of(writer);
  draw_list = list_of(writer);
  return true;
}

void fill_triangle(const render_target& target, const triangle_corners& corners) {
  if (in_rect(corners[0]) && in_rect(corners[1]) && in_rect(corners[2]))
    fill_inside(target, corners);
  else
    fill_any_corners(target.pixels, target.map, corners[0], corners[1], corners[2]);
}

void draw_triangles(const render_target& target, const triangle_corners* corners,
                    const std::int32_t* order, int count) {
  draw_list(target, corners, order, count);
}

namespace {

// Each of the four edges adds at most one corner to a convex polygon, so a triangle ends with at
// most 3 + 4 = 7.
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
  // The divisor is not zero, because clip_pass asks for a crossing only when p and i lie on
  // different sides of the edge. Division truncates toward zero, so the result never leaves the
  // range from pq to iq: from x = -10, y = 0 to x = 20, y = 100, the left edge gives y = 0 + 1000
  // / 30 = 33.
  return static_cast<std::int32_t>(pq + product / (std::int64_t{ic} - pc));
}

clip_vertex crossing(const clip_vertex& p, const clip_vertex& i, boundary side) {
  clip_vertex r;
  if (side == boundary::left || side == boundary::right) {
    const std::int32_t edge = side == boundary::left ? 0 : CLIP_RIGHT;
    // Set to the edge itself, not interpolated, so the new point passes the inside test for this
    // side exactly.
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

// Walks the polygon's edges from each previous corner p to corner i, the first being paired with
// the last to close the outline. An edge that changes sides emits its crossing before i, which
// keeps the corners in order: a triangle with one corner outside comes out with four. An empty
// polygon stays empty. source and target must be different arrays, since target can grow ahead of
// the reading.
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

// Narrowing loses nothing after the four passes: x and y are inside the rectangle, and u and v lie
// between the 16-bit values of the original corners.
inline triangle_corner as_corner(const clip_vertex& p) {
  return {static_cast<std::int16_t>(p.x), static_cast<std::int16_t>(p.y),
          static_cast<std::int16_t>(p.u), static_cast<std::int16_t>(p.v)};
}

}  // namespace

void draw_clipped_triangle(const render_target& target, const triangle_corners& corners) {
  if (in_rect(corners[0]) && in_rect(corners[1]) && in_rect(corners[2])) {
    fill_inside(target, corners);
    return;
  }
  clip_vertex a[CLIP_CAPACITY], b[CLIP_CAPACITY];
  for (int k = 0; k < 3; ++k) a[k] = {corners[k].x, corners[k].y, corners[k].u, corners[k].v};
  // The passes alternate between the two buffers; being four, they leave the result in a, where
  // the fan reads it.
  int n = clip_pass(a, 3, b, boundary::left);
  n = clip_pass(b, n, a, boundary::right);
  n = clip_pass(a, n, b, boundary::top);
  n = clip_pass(b, n, a, boundary::bottom);
  // Five corners give the triangles 0 1 2, 0 2 3 and 0 3 4; fewer than three draw nothing.
  for (int k = 1; k + 1 < n; ++k)
    fill_triangle(target, {as_corner(a[0]), as_corner(a[k]), as_corner(a[k + 1])});
}
