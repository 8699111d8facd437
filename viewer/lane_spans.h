#pragma once
// Inside the filler: the spans of four triangles (eight with AVX2) set up together, one in each
// 32-bit lane, and the loop that draws a list of triangles that many at a time with a given
// span writer.

#include <cstdint>
#include <cstring>

#include "common/simd.h"

// Eight lanes for the AVX2 writer, with gcc and clang alike, and for the page's plain writer.
#if ZM_SSE2 && (defined(ZM_AVX2_PATHS) || defined(__wasm_simd128__))
#define ZM_EIGHT_LANES 1
#endif

#include "viewer/display.h"
#include "viewer/lane_select.h"
#include "viewer/rasterizer.h"
#include "viewer/span_rows.h"

namespace zm::viewer {

// set_up_spans's results for N triangles, field by field, lane k for the k-th triangle; a
// part's row is its first scan line's offset in the back buffer.
template <int N>
struct lane_spans {
  struct part_fields {
    alignas(4 * N) std::int32_t row[N], rows[N], xL[N], sxL[N], xR[N], sxR[N];
    alignas(4 * N) std::int32_t u[N], su[N], v[N], sv[N];
  };
  part_fields parts[2];
  alignas(4 * N) std::int32_t du[N], dv[N];
};

// Lane k of the N as the writers take it: each part read where the writer starts it, so
// that the lower part's fields need not wait in registers (or on the stack) while the upper
// part is written.
template <int N>
struct lane_triangle {
  const render_target& target;
  const lane_spans<N>& f;
  int k;
};
template <int N>
__attribute__((always_inline)) inline span_rows part_rows(const lane_triangle<N>& t, int p) {
  const typename lane_spans<N>::part_fields& in = t.f.parts[p];
  const int k = t.k;
  return {t.target.pixels + in.row[k],
          in.rows[k],
          in.xL[k],
          in.sxL[k],
          in.xR[k],
          in.sxR[k],
          static_cast<std::uint32_t>(in.u[k]),
          static_cast<std::uint32_t>(in.su[k]),
          static_cast<std::uint32_t>(in.v[k]),
          static_cast<std::uint32_t>(in.sv[k])};
}
template <int N>
__attribute__((always_inline)) inline std::uint32_t pixel_du(const lane_triangle<N>& t) {
  return static_cast<std::uint32_t>(t.f.du[t.k]);
}
template <int N>
__attribute__((always_inline)) inline std::uint32_t pixel_dv(const lane_triangle<N>& t) {
  return static_cast<std::uint32_t>(t.f.dv[t.k]);
}

#if ZM_SSE2
// Vectors of 8 lanes pass by value between the functions below, which must therefore all be
// inlined into the AVX2 function that uses them (one not inlined would be called with another
// calling convention than its caller's): the compiler's warning about it does not apply.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpsabi"
#define ZM_LANES_INLINE __attribute__((always_inline)) inline
namespace spans_in_lanes {

template <int N>
struct types;
template <>
struct types<4> {
  using ints = std::int32_t __attribute__((vector_size(16)));
  using floats = float __attribute__((vector_size(16)));
};
template <>
struct types<8> {
  using ints = std::int32_t __attribute__((vector_size(32)));
  using floats = float __attribute__((vector_size(32)));
};

// A triangle corner's values, one triangle a lane.
template <class ints>
struct corner {
  ints x, y, u, v;
};

using ints4 = types<4>::ints;

// The lanes of yes where mask is all ones, of no where it is all zeros: with SSE2 in three
// operations that need no copies of their operands, with AVX2 in one blend.
ZM_LANES_INLINE ints4 pick(ints4 mask, ints4 yes, ints4 no) {
  return (ints4)select_lanes((__m128i)mask, (__m128i)yes, (__m128i)no);
}
#if defined(ZM_EIGHT_LANES)
using ints8 = types<8>::ints;
ZM_LANES_INLINE ints8 pick(ints8 mask, ints8 yes, ints8 no) { return mask ? yes : no; }
#endif

template <class ints>
ZM_LANES_INLINE corner<ints> select(ints mask, const corner<ints>& yes, const corner<ints>& no) {
  return {pick(mask, yes.x, no.x), pick(mask, yes.y, no.y), pick(mask, yes.u, no.u),
          pick(mask, yes.v, no.v)};
}

// Corner j of four triangles, each value widened to 32 bits; out_of_rect gains the 16-bit
// lanes (x of triangles 0-3, then y) whose value lies outside the drawable rectangle.
ZM_LANES_INLINE corner<ints4> load_corner(const triangle_corners* const t[4], int j,
                                          __m128i& out_of_rect) {
  const auto at = [&](int k) {
    return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(&(*t[k])[j]));
  };
  const __m128i first = _mm_unpacklo_epi64(at(0), at(1));   // x0 y0 u0 v0 x1 y1 u1 v1
  const __m128i second = _mm_unpacklo_epi64(at(2), at(3));  // x2 y2 u2 v2 x3 y3 u3 v3
  const __m128i even = _mm_unpacklo_epi16(first, second);   // x0 x2 y0 y2 u0 u2 v0 v2
  const __m128i odd = _mm_unpackhi_epi16(first, second);    // x1 x3 y1 y3 u1 u3 v1 v3
  const __m128i xy = _mm_unpacklo_epi16(even, odd);         // x0 x1 x2 x3 y0 y1 y2 y3
  const __m128i uv = _mm_unpackhi_epi16(even, odd);
  // As unsigned 16-bit values, x <= 255 and y <= 199 inside.
  const __m128i limits = _mm_setr_epi16(CLIP_RIGHT, CLIP_RIGHT, CLIP_RIGHT, CLIP_RIGHT, CLIP_BOTTOM,
                                        CLIP_BOTTOM, CLIP_BOTTOM, CLIP_BOTTOM);
  out_of_rect = _mm_or_si128(out_of_rect, _mm_subs_epu16(xy, limits));
  return {(ints4)_mm_srai_epi32(_mm_unpacklo_epi16(xy, xy), 16),
          (ints4)_mm_srai_epi32(_mm_unpackhi_epi16(xy, xy), 16),
          (ints4)_mm_srai_epi32(_mm_unpacklo_epi16(uv, uv), 16),
          (ints4)_mm_srai_epi32(_mm_unpackhi_epi16(uv, uv), 16)};
}

// The three corners of four triangles; returns the triangles (bit k for the k-th) with a
// corner outside the drawable rectangle.
ZM_LANES_INLINE unsigned load_four(const triangle_corners* const t[4], corner<ints4> (&k)[3]) {
  __m128i out_of_rect = _mm_setzero_si128();
  for (int j = 0; j < 3; ++j) k[j] = load_corner(t, j, out_of_rect);
  const auto out_bits =
      static_cast<unsigned>(~_mm_movemask_epi8(_mm_cmpeq_epi16(out_of_rect, _mm_setzero_si128())));
  // Bits 2k and 2k + 8 are lane k's x and y tests; either set puts the triangle outside.
  const unsigned out_pairs = (out_bits | out_bits >> 8) & 0x55u;
  return (out_pairs & 1) | (out_pairs >> 1 & 2) | (out_pairs >> 2 & 4) | (out_pairs >> 3 & 8);
}

// The corners of N triangles, and those with a corner outside as load_four gives them.
ZM_LANES_INLINE unsigned load_lanes(const triangle_corners* const t[4], corner<ints4> (&k)[3]) {
  return load_four(t, k);
}
#if defined(ZM_EIGHT_LANES)
ZM_LANES_INLINE ints8 side_by_side(ints4 low, ints4 high) {
  return __builtin_shufflevector(low, high, 0, 1, 2, 3, 4, 5, 6, 7);
}
ZM_LANES_INLINE unsigned load_lanes(const triangle_corners* const t[8], corner<ints8> (&k)[3]) {
  corner<ints4> low[3], high[3];
  const unsigned outside = load_four(t, low) | load_four(t + 4, high) << 4;
  for (int j = 0; j < 3; ++j)
    k[j] = {side_by_side(low[j].x, high[j].x), side_by_side(low[j].y, high[j].y),
            side_by_side(low[j].u, high[j].u), side_by_side(low[j].v, high[j].v)};
  return outside;
}
#endif

// Bit k set where lane k of mask is all ones.
ZM_LANES_INLINE unsigned lane_bits(ints4 mask) {
  return static_cast<unsigned>(_mm_movemask_ps(_mm_castsi128_ps((__m128i)mask)));
}
#if defined(ZM_EIGHT_LANES)
ZM_LANES_INLINE unsigned lane_bits(ints8 mask) {
  return lane_bits(ints4{mask[0], mask[1], mask[2], mask[3]}) |
         lane_bits(ints4{mask[4], mask[5], mask[6], mask[7]}) << 4;
}
#endif

template <class ints>
ZM_LANES_INLINE void store(std::int32_t* to, ints value) {
  std::memcpy(to, &value, sizeof value);
}

// Exact integer arithmetic through floats: every operand and result in set_up_lanes lies within
// 2^24, where floats hold integers exactly, and a float quotient of such a numerator by a
// divisor d <= 256 rounds to within half a unit of its last place, which is less than 1 / d, the
// least distance from a non-whole quotient to a whole number; so it truncates as the integer
// division does.
template <class ints>
using floats_of = typename types<sizeof(ints) / 4>::floats;

template <class ints>
ZM_LANES_INLINE floats_of<ints> as_float(ints a) {
  return __builtin_convertvector(a, floats_of<ints>);
}
template <class ints>
ZM_LANES_INLINE ints product(ints a, ints b) {
  return __builtin_convertvector(as_float(a) * as_float(b), ints);
}
// n x 256 / d.
template <class ints>
ZM_LANES_INLINE ints scaled_quotient(ints n, floats_of<ints> d) {
  return __builtin_convertvector(as_float(n << 8) / d, ints);
}
// (to - from) x 256 / rows, as inside_edge_step.
template <class ints>
ZM_LANES_INLINE ints edge_step(ints to, ints from, floats_of<ints> rows) {
  return scaled_quotient(to - from, rows);
}
// d where flip is all zeros, -d where it is all ones.
template <class ints>
ZM_LANES_INLINE ints flipped(ints d, ints flip) {
  return (d ^ flip) - flip;
}
static_assert(SCREEN_WIDTH == 320);
// y x 320: the offset of row y in the back buffer.
template <class ints>
ZM_LANES_INLINE ints row_of(ints y) {
  return (y << 8) + (y << 6);
}

}  // namespace spans_in_lanes

// set_up_spans for N triangles at once, lane by lane the same values. Returns two masks of the
// triangles (bit k for the k-th): in the low N bits those with every corner inside the drawable
// rectangle and more than one row, whose spans f holds; in the N bits above them those with a
// corner outside, which must be drawn through the clipper (f holds nothing for them).
template <int N>
ZM_LANES_INLINE unsigned set_up_lanes(const triangle_corners* const t[N], lane_spans<N>& f) {
  using namespace spans_in_lanes;
  using ints = typename types<N>::ints;
  using floats = typename types<N>::floats;

  corner<ints> k[3];
  const unsigned outside = load_lanes(t, k);

  // Top A, bottom B and middle C, ties as in set_up_spans.
  const ints first_on_top = k[0].y < k[1].y;
  const corner<ints> top = select(first_on_top, k[0], k[1]);
  const corner<ints> bottom = select(first_on_top, k[1], k[0]);
  const ints above = k[2].y < top.y;
  const ints below = ~above & (k[2].y > bottom.y);
  const corner<ints> c = select(above, top, select(below, bottom, k[2]));
  const corner<ints> a = select(above, k[2], top);
  const corner<ints> b = select(below, k[2], bottom);
  const ints flat = b.y == a.y;
  constexpr unsigned all = (1u << N) - 1;
  const unsigned drawn = ~lane_bits(flat) & ~outside & all;

  const ints back = c.y - a.y;  // upper rows - 1
  // A flat triangle divides by 1 instead of 0; its lane is not drawn.
  const ints height = b.y - a.y;
  const ints t256 = scaled_quotient(back, as_float(height | (flat & 1)));
  const ints dx = a.x + (product(b.x - a.x, t256) >> 8);
  const ints du_d = a.u + (product(b.u - a.u, t256) >> 8);
  const ints dv_d = a.v + (product(b.v - a.v, t256) >> 8);
  const ints middle_left = c.x < dx;
  // |D.x - C.x| + 1, and the differences at D taken from the left end to the right end.
  const ints gap = dx - c.x;
  const floats width = as_float(flipped(gap, gap >> 31) + 1);
  const ints flip = ~middle_left;
  const ints du = scaled_quotient(flipped(du_d - c.u, flip), width);
  const ints dv = scaled_quotient(flipped(dv_d - c.v, flip), width);

  const ints upper_rows = back + 1;
  const ints lower_rows = b.y - c.y + 1;
  const floats upper_f = as_float(upper_rows), lower_f = as_float(lower_rows);
  const floats long_f = as_float(height + 1);
  const ints long_x = edge_step(b.x, a.x, long_f);
  const ints long_u = edge_step(b.u, a.u, long_f);
  const ints long_v = edge_step(b.v, a.v, long_f);
  const ints upper_x = edge_step(c.x, a.x, upper_f);
  const ints upper_u = edge_step(c.u, a.u, upper_f);
  const ints upper_v = edge_step(c.v, a.v, upper_f);
  const ints lower_x = edge_step(b.x, c.x, lower_f);
  const ints lower_u = edge_step(b.u, c.u, lower_f);
  const ints lower_v = edge_step(b.v, c.v, lower_f);
  const ints ax = a.x << 8, au = a.u << 8, av = a.v << 8;
  const ints long_x_at_c = ax + product(back, long_x);

  store(f.du, du);
  store(f.dv, dv);
  typename lane_spans<N>::part_fields& upper = f.parts[0];
  store(upper.row, row_of(a.y));
  store(upper.rows, upper_rows);
  store(upper.xL, ax);
  store(upper.xR, ax);
  store(upper.u, au);
  store(upper.v, av);
  store(upper.sxL, pick(middle_left, upper_x, long_x));
  store(upper.su, pick(middle_left, upper_u, long_u));
  store(upper.sv, pick(middle_left, upper_v, long_v));
  store(upper.sxR, pick(middle_left, long_x, upper_x));
  typename lane_spans<N>::part_fields& lower = f.parts[1];
  store(lower.row, row_of(c.y));
  store(lower.rows, lower_rows);
  store(lower.xL, pick(middle_left, c.x << 8, long_x_at_c));
  store(lower.u, pick(middle_left, c.u << 8, au + product(back, long_u)));
  store(lower.v, pick(middle_left, c.v << 8, av + product(back, long_v)));
  store(lower.sxL, pick(middle_left, lower_x, long_x));
  store(lower.su, pick(middle_left, lower_u, long_u));
  store(lower.sv, pick(middle_left, lower_v, long_v));
  store(lower.xR, pick(middle_left, long_x_at_c, ax + product(upper_rows, upper_x)));
  store(lower.sxR, pick(middle_left, long_x, lower_x));
  return drawn | outside << N;
}
#undef ZM_LANES_INLINE
#pragma GCC diagnostic pop
#endif

// Draws corners[order[n]] for n from 0 to count - 1 in that order, as draw_clipped_triangle
// would, set up N at a time, with Writer::write(map, triangle) for each triangle inside the
// rectangle (a lane_triangle<N>; the writers take a span_triangle the same way).
template <int N, class Writer>
__attribute__((always_inline)) inline void draw_in_lanes(const render_target& target,
                                                         const triangle_corners* corners,
                                                         const std::int32_t* order, int count) {
  int n = 0;
#if ZM_SSE2
  for (; n + N <= count; n += N) {
    const triangle_corners* t[N];
    for (int k = 0; k < N; ++k) t[k] = &corners[order[n + k]];
    lane_spans<N> f;
    const unsigned lanes = set_up_lanes<N>(t, f);
    for (int k = 0; k < N; ++k) {
      if (lanes >> k & 1)
        Writer::write(target.map, lane_triangle<N>{target, f, k});
      else if (lanes >> (k + N) & 1)
        draw_clipped_triangle(target, *t[k]);
    }
  }
#endif
  for (; n < count; ++n) draw_clipped_triangle(target, corners[order[n]]);
}

}  // namespace zm::viewer
