#pragma once
// Inside the filler: the spans of four triangles set up together, one in each 32-bit lane, and
// the loop that draws a list of triangles four at a time with a given span writer.

#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "viewer/display.h"
#include "viewer/lane_select.h"
#include "viewer/rasterizer.h"
#include "viewer/span_rows.h"

// set_up_spans's results for four triangles, field by field, lane k for the k-th triangle;
// a part's row is its first scan line's offset in the back buffer.
struct four_spans {
  struct part_fields {
    alignas(16) std::int32_t row[4], rows[4], xL[4], sxL[4], xR[4], sxR[4];
    alignas(16) std::int32_t u[4], su[4], v[4], sv[4];
  };
  part_fields parts[2];
  alignas(16) std::int32_t du[4], dv[4];
};

// Lane k of the four as the writers take it.
__attribute__((always_inline)) inline span_triangle lane_of(const render_target& target,
                                                            const four_spans& f, int k) {
  span_triangle s;
  for (int p = 0; p < 2; ++p) {
    const four_spans::part_fields& in = f.parts[p];
    s.parts[p] = {target.pixels + in.row[k],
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
  s.du = static_cast<std::uint32_t>(f.du[k]);
  s.dv = static_cast<std::uint32_t>(f.dv[k]);
  return s;
}

#if defined(__SSE2__)
namespace four_lanes {

// A triangle corner's four values, one triangle a lane.
struct corner {
  __m128i x, y, u, v;
};

inline corner select(__m128i mask, const corner& yes, const corner& no) {
  return {select_lanes(mask, yes.x, no.x), select_lanes(mask, yes.y, no.y),
          select_lanes(mask, yes.u, no.u), select_lanes(mask, yes.v, no.v)};
}

// Corner j of the four triangles, each value widened to 32 bits; out_of_rect gains the
// 16-bit lanes (x of triangles 0-3, then y) whose value lies outside the drawable rectangle.
inline corner load_corner(const triangle_corners* const t[4], int j, __m128i& out_of_rect) {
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
  return {_mm_srai_epi32(_mm_unpacklo_epi16(xy, xy), 16),
          _mm_srai_epi32(_mm_unpackhi_epi16(xy, xy), 16),
          _mm_srai_epi32(_mm_unpacklo_epi16(uv, uv), 16),
          _mm_srai_epi32(_mm_unpackhi_epi16(uv, uv), 16)};
}

// Exact integer arithmetic through floats: every operand and result below lies within 2^24,
// where floats hold integers exactly, and a float quotient of such a numerator by a divisor
// d <= 256 rounds to within half a unit of its last place, which is less than 1 / d, the
// least distance from a non-whole quotient to a whole number; so it truncates as the integer
// division does.
inline __m128 as_float(__m128i a) { return _mm_cvtepi32_ps(a); }

inline __m128i product(__m128i a, __m128i b) {
  return _mm_cvttps_epi32(_mm_mul_ps(as_float(a), as_float(b)));
}

// n x 256 / d.
inline __m128i scaled_quotient(__m128i n, __m128 d) {
  return _mm_cvttps_epi32(_mm_div_ps(as_float(_mm_slli_epi32(n, 8)), d));
}

// (to - from) x 256 / rows, as inside_edge_step.
inline __m128i edge_step(__m128i to, __m128i from, __m128 rows) {
  return scaled_quotient(_mm_sub_epi32(to, from), rows);
}

inline void store(std::int32_t* to, __m128i value) {
  _mm_store_si128(reinterpret_cast<__m128i*>(to), value);
}

}  // namespace four_lanes

// set_up_spans for four triangles at once, lane by lane the same values. Returns two masks of
// the triangles (bit k for the k-th): in the low 4 bits those with every corner inside the
// drawable rectangle and more than one row, whose spans f holds; in bits 4 to 7 those with a
// corner outside, which must be drawn through the clipper (f holds nothing for them).
__attribute__((always_inline)) inline unsigned set_up_four(const triangle_corners* const t[4],
                                                           four_spans& f) {
  using namespace four_lanes;
  __m128i out_of_rect = _mm_setzero_si128();
  const corner k0 = load_corner(t, 0, out_of_rect);
  const corner k1 = load_corner(t, 1, out_of_rect);
  const corner k2 = load_corner(t, 2, out_of_rect);
  const auto out_bits =
      static_cast<unsigned>(~_mm_movemask_epi8(_mm_cmpeq_epi16(out_of_rect, _mm_setzero_si128())));
  // Bits 2k and 2k + 8 are lane k's x and y tests; either set puts the triangle outside.
  const unsigned out_pairs = (out_bits | out_bits >> 8) & 0x55u;
  const unsigned outside =
      (out_pairs & 1) | (out_pairs >> 1 & 2) | (out_pairs >> 2 & 4) | (out_pairs >> 3 & 8);

  // Top A, bottom B and middle C, ties as in set_up_spans.
  const __m128i first_on_top = _mm_cmplt_epi32(k0.y, k1.y);
  const corner top = select(first_on_top, k0, k1), bottom = select(first_on_top, k1, k0);
  const __m128i above = _mm_cmplt_epi32(k2.y, top.y);
  const __m128i below = _mm_andnot_si128(above, _mm_cmpgt_epi32(k2.y, bottom.y));
  const corner c = select(above, top, select(below, bottom, k2));
  const corner a = select(above, k2, top);
  const corner b = select(below, k2, bottom);
  const __m128i flat = _mm_cmpeq_epi32(b.y, a.y);
  const unsigned drawn =
      ~static_cast<unsigned>(_mm_movemask_ps(_mm_castsi128_ps(flat))) & ~outside & 0xFu;

  const __m128i one = _mm_set1_epi32(1);
  const __m128i back = _mm_sub_epi32(c.y, a.y);  // upper rows - 1
  // A flat triangle divides by 1 instead of 0; its lane is not drawn.
  const __m128i height = _mm_sub_epi32(b.y, a.y);
  const __m128i t256 =
      scaled_quotient(back, as_float(_mm_or_si128(height, _mm_and_si128(flat, one))));
  const __m128i dx = _mm_add_epi32(a.x, _mm_srai_epi32(product(_mm_sub_epi32(b.x, a.x), t256), 8));
  const __m128i du_d =
      _mm_add_epi32(a.u, _mm_srai_epi32(product(_mm_sub_epi32(b.u, a.u), t256), 8));
  const __m128i dv_d =
      _mm_add_epi32(a.v, _mm_srai_epi32(product(_mm_sub_epi32(b.v, a.v), t256), 8));
  const __m128i middle_left = _mm_cmplt_epi32(c.x, dx);
  // |D.x - C.x| + 1, and the differences at D taken from the left end to the right end.
  const __m128i gap = _mm_sub_epi32(dx, c.x);
  const __m128i gap_sign = _mm_srai_epi32(gap, 31);
  const __m128 width =
      as_float(_mm_add_epi32(_mm_sub_epi32(_mm_xor_si128(gap, gap_sign), gap_sign), one));
  const __m128i flip = _mm_andnot_si128(middle_left, _mm_set1_epi32(-1));
  const auto left_to_right = [&](__m128i at_d, __m128i at_c) {
    const __m128i d = _mm_sub_epi32(at_d, at_c);
    return _mm_sub_epi32(_mm_xor_si128(d, flip), flip);
  };
  const __m128i du = scaled_quotient(left_to_right(du_d, c.u), width);
  const __m128i dv = scaled_quotient(left_to_right(dv_d, c.v), width);

  const __m128i upper_rows = _mm_add_epi32(back, one);
  const __m128i lower_rows = _mm_add_epi32(_mm_sub_epi32(b.y, c.y), one);
  const __m128 upper_f = as_float(upper_rows), lower_f = as_float(lower_rows);
  const __m128 long_f = as_float(_mm_add_epi32(height, one));
  const __m128i long_x = edge_step(b.x, a.x, long_f);
  const __m128i long_u = edge_step(b.u, a.u, long_f);
  const __m128i long_v = edge_step(b.v, a.v, long_f);
  const __m128i upper_x = edge_step(c.x, a.x, upper_f);
  const __m128i upper_u = edge_step(c.u, a.u, upper_f);
  const __m128i upper_v = edge_step(c.v, a.v, upper_f);
  const __m128i lower_x = edge_step(b.x, c.x, lower_f);
  const __m128i lower_u = edge_step(b.u, c.u, lower_f);
  const __m128i lower_v = edge_step(b.v, c.v, lower_f);
  const __m128i ax = _mm_slli_epi32(a.x, 8), au = _mm_slli_epi32(a.u, 8),
                av = _mm_slli_epi32(a.v, 8);
  const __m128i long_x_at_c = _mm_add_epi32(ax, product(back, long_x));
  const auto row_of = [](__m128i y) {  // y x 320
    return _mm_add_epi32(_mm_slli_epi32(y, 8), _mm_slli_epi32(y, 6));
  };
  static_assert(SCREEN_WIDTH == 320);

  store(f.du, du);
  store(f.dv, dv);
  four_spans::part_fields& upper = f.parts[0];
  store(upper.row, row_of(a.y));
  store(upper.rows, upper_rows);
  store(upper.xL, ax);
  store(upper.xR, ax);
  store(upper.u, au);
  store(upper.v, av);
  store(upper.sxL, select_lanes(middle_left, upper_x, long_x));
  store(upper.su, select_lanes(middle_left, upper_u, long_u));
  store(upper.sv, select_lanes(middle_left, upper_v, long_v));
  store(upper.sxR, select_lanes(middle_left, long_x, upper_x));
  four_spans::part_fields& lower = f.parts[1];
  store(lower.row, row_of(c.y));
  store(lower.rows, lower_rows);
  store(lower.xL, select_lanes(middle_left, _mm_slli_epi32(c.x, 8), long_x_at_c));
  store(lower.u, select_lanes(middle_left, _mm_slli_epi32(c.u, 8),
                              _mm_add_epi32(au, product(back, long_u))));
  store(lower.v, select_lanes(middle_left, _mm_slli_epi32(c.v, 8),
                              _mm_add_epi32(av, product(back, long_v))));
  store(lower.sxL, select_lanes(middle_left, lower_x, long_x));
  store(lower.su, select_lanes(middle_left, lower_u, long_u));
  store(lower.sv, select_lanes(middle_left, lower_v, long_v));
  store(lower.xR,
        select_lanes(middle_left, long_x_at_c, _mm_add_epi32(ax, product(upper_rows, upper_x))));
  store(lower.sxR, select_lanes(middle_left, long_x, lower_x));
  return drawn | outside << 4;
}
#endif

// Draws corners[order[n]] for n from 0 to count - 1 in that order, as draw_clipped_triangle
// would, with write(map, spans) for each triangle inside the rectangle.
template <void (*write)(const std::uint8_t*, const span_triangle&)>
__attribute__((always_inline)) inline void draw_in_fours(const render_target& target,
                                                         const triangle_corners* corners,
                                                         const std::int32_t* order, int count) {
  int n = 0;
#if defined(__SSE2__)
  for (; n + 4 <= count; n += 4) {
    const triangle_corners* const t[4] = {&corners[order[n]], &corners[order[n + 1]],
                                          &corners[order[n + 2]], &corners[order[n + 3]]};
    four_spans f;
    const unsigned lanes = set_up_four(t, f);
    for (int k = 0; k < 4; ++k) {
      if (lanes >> k & 1)
        write(target.map, lane_of(target, f, k));
      else if (lanes >> (k + 4) & 1)
        draw_clipped_triangle(target, *t[k]);
    }
  }
#endif
  for (; n < count; ++n) draw_clipped_triangle(target, corners[order[n]]);
}
