#include "viewer/rasterizer.h"

#include <cstdint>

#include "viewer/display.h"
#include "viewer/fixed_point.h"
#include "viewer/small_division.h"
#include "viewer/span_rows.h"

namespace {

using spans_function = void (*)(const std::uint8_t*, const span_triangle&);

bool processor_has(span_writer writer) {
#if defined(ZM_AVX2_WRITER)
  if (writer == span_writer::avx2) return __builtin_cpu_supports("avx2");
#endif
  return writer == span_writer::plain;
}

spans_function spans_of([[maybe_unused]] span_writer writer) {
#if defined(ZM_AVX2_WRITER)
  if (writer == span_writer::avx2) return write_spans_avx2;
#endif
  return write_spans_plain;
}

span_writer best_writer() {
  return processor_has(span_writer::avx2) ? span_writer::avx2 : span_writer::plain;
}

span_writer chosen_writer = best_writer();
spans_function write_spans = spans_of(chosen_writer);

// The row step of an edge: (difference x 256) / (rows + 1), truncated. For corners inside the
// rectangle every numerator and divisor lies in divide_in_range's range.
inline std::int32_t edge_step(std::int32_t to, std::int32_t from, std::int32_t rows_plus_one) {
  return divide_in_range((to - from) * 256, rows_plus_one);
}

inline bool in_rect(const triangle_corner& c) {
  return static_cast<std::uint16_t>(c.x) <= CLIP_RIGHT &&
         static_cast<std::uint16_t>(c.y) <= CLIP_BOTTOM;
}

// A triangle with its corners inside the rectangle, set up without branches where a selection
// will do. Top A, bottom B and middle C as in fill_triangle's rules (ties included); D the
// point of the long edge A-B on C's row. The long edge runs through both parts and takes its
// last step of the upper part back; the short edge on the left starts again at C, the one on
// the right goes on from where it stands.
void fill_inside(const render_target& target, const triangle_corners& k) {
  int top = k[0].y < k[1].y ? 0 : 1;
  int bottom = 1 - top;
  const bool above = k[2].y < k[top].y;
  const bool below = !above && k[2].y > k[bottom].y;
  const int middle = above ? top : below ? bottom : 2;
  top = above ? 2 : top;
  bottom = below ? 2 : bottom;
  const triangle_corner a = k[top], b = k[bottom], c = k[middle];
  if (b.y == a.y) return;

  // With corners inside, no product below leaves 32 bits: |u| < 2^15, t <= 256, rows < 256.
  const std::int32_t t = divide_in_range((c.y - a.y) * 256, b.y - a.y);
  const std::int32_t dx = a.x + (((b.x - a.x) * t) >> 8);
  const std::int32_t du_d = a.u + (((b.u - a.u) * t) >> 8);
  const std::int32_t dv_d = a.v + (((b.v - a.v) * t) >> 8);
  const bool middle_left = c.x < dx;
  const std::int32_t width = middle_left ? dx - c.x + 1 : c.x - dx + 1;
  const std::int32_t du = divide_in_range((middle_left ? du_d - c.u : c.u - du_d) * 256, width);
  const std::int32_t dv = divide_in_range((middle_left ? dv_d - c.v : c.v - dv_d) * 256, width);

  const std::int32_t upper_rows = c.y - a.y + 1;
  const std::int32_t lower_rows = b.y - c.y + 1;
  const std::int32_t long_rows = b.y - a.y + 1;
  const std::int32_t long_x = edge_step(b.x, a.x, long_rows);
  const std::int32_t long_u = edge_step(b.u, a.u, long_rows);
  const std::int32_t long_v = edge_step(b.v, a.v, long_rows);
  const std::int32_t upper_x = edge_step(c.x, a.x, upper_rows);
  const std::int32_t upper_u = edge_step(c.u, a.u, upper_rows);
  const std::int32_t upper_v = edge_step(c.v, a.v, upper_rows);
  const std::int32_t lower_x = edge_step(b.x, c.x, lower_rows);
  const std::int32_t lower_u = edge_step(b.u, c.u, lower_rows);
  const std::int32_t lower_v = edge_step(b.v, c.v, lower_rows);
  // Where the long edge stands on the middle row, after upper_rows - 1 steps.
  const std::int32_t back = upper_rows - 1;
  const std::int32_t long_x_at_c = a.x * 256 + back * long_x;

  span_triangle s;
  s.du = static_cast<std::uint32_t>(du);
  s.dv = static_cast<std::uint32_t>(dv);
  span_rows& upper = s.parts[0];
  upper.row = target.pixels + a.y * SCREEN_WIDTH;
  upper.rows = upper_rows;
  upper.xL = a.x * 256;
  upper.xR = a.x * 256;
  upper.u = static_cast<std::uint32_t>(a.u * 256);
  upper.v = static_cast<std::uint32_t>(a.v * 256);
  upper.sxL = middle_left ? upper_x : long_x;
  upper.su = static_cast<std::uint32_t>(middle_left ? upper_u : long_u);
  upper.sv = static_cast<std::uint32_t>(middle_left ? upper_v : long_v);
  upper.sxR = middle_left ? long_x : upper_x;
  span_rows& lower = s.parts[1];
  lower.row = target.pixels + c.y * SCREEN_WIDTH;
  lower.rows = lower_rows;
  lower.xL = middle_left ? c.x * 256 : long_x_at_c;
  lower.u =
      static_cast<std::uint32_t>(middle_left ? c.u * 256 : add32(a.u * 256, mul32(back, long_u)));
  lower.v =
      static_cast<std::uint32_t>(middle_left ? c.v * 256 : add32(a.v * 256, mul32(back, long_v)));
  lower.sxL = middle_left ? lower_x : long_x;
  lower.su = static_cast<std::uint32_t>(middle_left ? lower_u : long_u);
  lower.sv = static_cast<std::uint32_t>(middle_left ? lower_v : long_v);
  lower.xR = middle_left ? long_x_at_c : a.x * 256 + upper_rows * upper_x;
  lower.sxR = middle_left ? long_x : lower_x;
  write_spans(target.map, s);
}

}  // namespace

bool span_writer_available(span_writer writer) { return processor_has(writer); }

span_writer current_span_writer() { return chosen_writer; }

bool use_span_writer(span_writer writer) {
  if (!processor_has(writer)) return false;
  chosen_writer = writer;
  write_spans = spans_of(writer);
  return true;
}

void fill_triangle(const render_target& target, const triangle_corners& corners) {
  if (in_rect(corners[0]) && in_rect(corners[1]) && in_rect(corners[2]))
    fill_inside(target, corners);
  else
    fill_any_corners(target.pixels, target.map, corners[0], corners[1], corners[2]);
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
  int n = clip_pass(a, 3, b, boundary::left);
  n = clip_pass(b, n, a, boundary::right);
  n = clip_pass(a, n, b, boundary::top);
  n = clip_pass(b, n, a, boundary::bottom);
  for (int k = 1; k + 1 < n; ++k)
    fill_triangle(target, {as_corner(a[0]), as_corner(a[k]), as_corner(a[k + 1])});
}
