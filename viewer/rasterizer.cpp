/*
 * Sends textured triangles to the span fillers, clipping those that reach outside the screen
 * rectangle. A batch goes to the vector routine that matches the chosen set-up and writer, or is
 * drawn one triangle at a time. On that last route a triangle wholly inside is filled directly,
 * while another is cut against the four edges in turn and the remaining polygon is filled as a
 * fan.
 */
#include "viewer/rasterizer.h"

#include <cstdint>

#include "common/simd.h"
#include "viewer/display.h"
#include "viewer/fixed_point.h"
#include "viewer/processor_paths.h"
#include "viewer/span_rows.h"

namespace zm::viewer {

namespace {

// The unsigned cast tests both ends of the range with one comparison: -1 becomes 65535 and fails
// like a coordinate too far right.
inline bool in_rect(const triangle_corner& c) {
  return static_cast<std::uint16_t>(c.x) <= CLIP_RIGHT &&
         static_cast<std::uint16_t>(c.y) <= CLIP_BOTTOM;
}

// The writer of the processor_paths in use, for corners inside the rectangle.
inline void fill_inside(const render_target& target, const triangle_corners& corners) {
#if defined(ZM_AVX2_PATHS)
  if (current_paths().span_writer == path::avx2) return fill_inside_avx2(target, corners);
#endif
  fill_inside_plain(target, corners);
}

}  // namespace

// Does no clipping itself: corners outside the rectangle go to fill_any_corners as they are.
void fill_triangle(const render_target& target, const triangle_corners& corners) {
  if (in_rect(corners[0]) && in_rect(corners[1]) && in_rect(corners[2]))
    fill_inside(target, corners);
  else
    fill_any_corners(target.pixels, target.map, corners[0], corners[1], corners[2]);
}

void draw_triangles(const render_target& target, const triangle_corners* corners,
                    const std::int32_t* order, int count) {
  [[maybe_unused]] const processor_paths& paths = current_paths();
#if defined(ZM_AVX2_PATHS)
  // The order of these tests matters: the four-lane set-up with the AVX2 writer must be caught
  // here, or the more general sse2 test below would take it with the plain writer.
  if (paths.span_set_up == path::avx2) return draw_triangles_avx2(target, corners, order, count);
  if (paths.span_set_up == path::sse2 && paths.span_writer == path::avx2)
    return draw_triangles_avx2_four(target, corners, order, count);
#endif
#if ZM_SSE2
  if (paths.span_set_up == path::sse2) return draw_triangles_plain(target, corners, order, count);
#endif
  // Reached with the plain set-up; fill_inside may still use the AVX2 writer for each triangle.
  for (int n = 0; n < count; ++n) draw_clipped_triangle(target, corners[order[n]]);
}

namespace {

// Cutting a convex polygon by one edge adds at most one vertex, so a triangle has at most 3 + 4 =
// 7 after four passes.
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
  // The divisor is not zero, since clip_pass asks for a crossing only when p and i lie on
  // different sides of the edge. From x -10, y 0 to x 30, y 100 with edge 0, the product is 100 x
  // 10 = 1000, and 1000 / 40 gives y 25.
  const std::int64_t product = (std::int64_t{iq} - pq) * (std::int64_t{edge} - pc);
  return static_cast<std::int32_t>(pq + product / (std::int64_t{ic} - pc));
}

clip_vertex crossing(const clip_vertex& p, const clip_vertex& i, boundary side) {
  clip_vertex r;
  if (side == boundary::left || side == boundary::right) {
    const std::int32_t edge = side == boundary::left ? 0 : CLIP_RIGHT;
    // The clipped coordinate is set to the edge itself, so rounding cannot leave it outside.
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
    // The first vertex is paired with the last, which closes the polygon.
    const clip_vertex& p = source[k == 0 ? n - 1 : k - 1];
    const bool p_in = inside(p, side);
    const bool i_in = inside(i, side);
    // The crossing goes in before i to keep the vertices in order round the polygon. A triangle
    // with one corner outside gets two crossings and keeps two corners, giving four vertices.
    if (p_in != i_in && m < CLIP_CAPACITY) target[m++] = crossing(p, i, side);
    if (i_in && m < CLIP_CAPACITY) target[m++] = i;
  }
  return m;
}

// Narrowing loses nothing after clipping, because each crossing's values lie between those of its
// two ends, which began as 16-bit corners.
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
  // The passes alternate between the buffers because clip_pass reads its source while writing its
  // target; after four the result is back in a.
  int n = clip_pass(a, 3, b, boundary::left);
  n = clip_pass(b, n, a, boundary::right);
  n = clip_pass(a, n, b, boundary::top);
  n = clip_pass(b, n, a, boundary::bottom);
  // Five vertices give three triangles sharing a[0]; fewer than three, as when everything was cut
  // away, draw nothing.
  for (int k = 1; k + 1 < n; ++k)
    fill_triangle(target, {as_corner(a[0]), as_corner(a[k]), as_corner(a[k + 1])});
}

}  // namespace zm::viewer
