#pragma once
// Inside the filler: a triangle inside the drawable rectangle as its two parts of scan lines,
// and the writers that fill them, one for each span_writer of rasterizer.h.

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#include "viewer/display.h"
#include "viewer/fixed_point.h"
#include "viewer/rasterizer.h"
#include "viewer/small_division.h"

namespace zm::viewer {

// Rows consecutive scan lines from row on, between a left edge (x, u, v) and a right edge (x),
// each value 256 times its own (8 fractional bits) and stepped by addition after each line.
// Only the low 16 bits of u and v count: a map cell takes bits 8 to 15 of each.
struct span_rows {
  std::uint8_t* row;
  std::int32_t rows;
  std::int32_t xL, sxL, xR, sxR;
  std::uint32_t u, su, v, sv;
};

// The upper part (top row to the middle row) and the lower part (middle row to the bottom
// row), and the steps of u and v from pixel to pixel, the same on every scan line.
struct span_triangle {
  span_rows parts[2];
  std::uint32_t du, dv;
};

// The row step of an edge: (difference x 256) / (rows + 1), truncated. For corners inside the
// rectangle every numerator and divisor lies in divide_in_range's range.
inline std::int32_t inside_edge_step(std::int32_t to, std::int32_t from,
                                     std::int32_t rows_plus_one) {
  return divide_in_range((to - from) * 256, rows_plus_one);
}

// The spans of a triangle with its corners inside the rectangle, set up without branches where
// a selection will do; false for a triangle of one row, which draws nothing. Top A, bottom B and
// middle C as in fill_triangle's rules (ties included); D the point of the long edge A-B on C's
// row. The long edge runs through both parts and takes its last step of the upper part back; the
// short edge on the left starts again at C, the one on the right goes on from where it stands.
__attribute__((always_inline)) inline bool set_up_spans(const render_target& target,
                                                        const triangle_corners& k,
                                                        span_triangle& s) {
  int top = k[0].y < k[1].y ? 0 : 1;
  int bottom = 1 - top;
  const bool above = k[2].y < k[top].y;
  const bool below = !above && k[2].y > k[bottom].y;
  const int middle = above ? top : below ? bottom : 2;
  top = above ? 2 : top;
  bottom = below ? 2 : bottom;
  const triangle_corner a = k[top], b = k[bottom], c = k[middle];
  if (b.y == a.y) return false;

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
  const std::int32_t long_x = inside_edge_step(b.x, a.x, long_rows);
  const std::int32_t long_u = inside_edge_step(b.u, a.u, long_rows);
  const std::int32_t long_v = inside_edge_step(b.v, a.v, long_rows);
  const std::int32_t upper_x = inside_edge_step(c.x, a.x, upper_rows);
  const std::int32_t upper_u = inside_edge_step(c.u, a.u, upper_rows);
  const std::int32_t upper_v = inside_edge_step(c.v, a.v, upper_rows);
  const std::int32_t lower_x = inside_edge_step(b.x, c.x, lower_rows);
  const std::int32_t lower_u = inside_edge_step(b.u, c.u, lower_rows);
  const std::int32_t lower_v = inside_edge_step(b.v, c.v, lower_rows);
  // Where the long edge stands on the middle row, after upper_rows - 1 steps.
  const std::int32_t back = upper_rows - 1;
  const std::int32_t long_x_at_c = a.x * 256 + back * long_x;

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
  return true;
}

// The columns of a scan line between a left edge xL and a right edge xR (8 fractional bits),
// each rounded to the nearest: first to last, none where last < first. The rule of every filler
// (both writers and fill_any_corners).
struct span_columns {
  std::int32_t first, last;
};
inline span_columns columns_of(std::int32_t xL, std::int32_t xR) {
  return {add32(xL, 128) >> 8, add32(xR, 128) >> 8};
}

// The same columns as a writer steps them down a part: both ends in 64 bits with the rounding's
// half pixel added once, the right one a whole pixel more, so that the first column is
// left >> 8 and the span's length (right >> 8) - (left >> 8). With the corners inside the
// rectangle no end leaves 32 bits, so these are the columns of columns_of.
inline std::int64_t left_end(std::int32_t xL) { return std::int64_t{xL} + 128; }
inline std::int64_t right_end(std::int32_t xR) { return std::int64_t{xR} + 128 + 256; }

// A triangle's parts and pixel steps, as a writer reads them (lane_spans.h has the same for a
// triangle in a lane).
inline const span_rows& part_rows(const span_triangle& t, int p) { return t.parts[p]; }
inline std::uint32_t pixel_du(const span_triangle& t) { return t.du; }
inline std::uint32_t pixel_dv(const span_triangle& t) { return t.dv; }

// set_up_spans and a writer in one (the triangle's set-up stays in registers). A writer fills
// the parts in order. Each scan line covers columns_of(xL, xR) with the map cells at u + k du,
// v + k dv for its k-th pixel. The corners lie inside the drawable rectangle, so both ends lie in
// columns 0 to 255; a writer may read and write back up to 31 bytes after the last column.
void fill_inside_plain(const render_target& target, const triangle_corners& corners);
#if defined(ZM_AVX2_PATHS)
void fill_inside_avx2(const render_target& target, const triangle_corners& corners);
#endif

// draw_triangles with each writer, the triangles set up four at a time (lane_spans.h), or with
// the AVX2 writer eight at a time (draw_triangles_avx2) or four.
void draw_triangles_plain(const render_target& target, const triangle_corners* corners,
                          const std::int32_t* order, int count);
#if defined(ZM_AVX2_PATHS)
void draw_triangles_avx2(const render_target& target, const triangle_corners* corners,
                         const std::int32_t* order, int count);
void draw_triangles_avx2_four(const render_target& target, const triangle_corners* corners,
                              const std::int32_t* order, int count);
#endif

// Bit position of the k-th pixel in a word of pixels loaded from memory.
template <class Word>
constexpr int pixel_shift_in(int k) {
  constexpr int last = 8 * (static_cast<int>(sizeof(Word)) - 1);
  return std::endian::native == std::endian::little ? 8 * k : last - 8 * k;
}

// Span lengths as a writer meets them: with both ends in columns 0 to 255, never below -254.
inline constexpr int LEAST_SPAN_COUNT = -254;

// masks[n - LEAST_SPAN_COUNT]: the first n pixels of a word (none for n <= 0), for n up to the
// word's width.
template <class Word>
inline constexpr std::array<Word, sizeof(Word) + 1 - LEAST_SPAN_COUNT> first_pixels_masks = [] {
  std::array<Word, sizeof(Word) + 1 - LEAST_SPAN_COUNT> masks{};
  for (std::size_t n = 1; n <= sizeof(Word); ++n)
    masks[n - LEAST_SPAN_COUNT] =
        static_cast<Word>(masks[n - 1 - LEAST_SPAN_COUNT] |
                          Word{0xFF} << pixel_shift_in<Word>(static_cast<int>(n) - 1));
  return masks;
}();

// The word of pixels at p takes those of pixels where they are among the first count
// (LEAST_SPAN_COUNT <= count; none for count <= 0) and keeps its own elsewhere.
template <class Word>
inline void merge_first_pixels(std::uint8_t* p, Word pixels, std::ptrdiff_t count) {
  constexpr std::ptrdiff_t width = sizeof(Word);
  const Word mask = (first_pixels_masks<Word>.data() - LEAST_SPAN_COUNT)[std::min(count, width)];
  Word old;
  std::memcpy(&old, p, sizeof old);
  old ^= (old ^ pixels) & mask;
  std::memcpy(p, &old, sizeof old);
}

// The slow fill for corners anywhere on the 16-bit plane, which cuts every row to the
// rectangle (fill_triangle's callers never pass such corners; the clipper never makes them).
void fill_any_corners(std::uint8_t* pixels, const std::uint8_t* map, const triangle_corner& c0,
                      const triangle_corner& c1, const triangle_corner& c2);

}  // namespace zm::viewer
