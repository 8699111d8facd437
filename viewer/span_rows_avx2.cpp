// The AVX2 span writer: the plain writer's lookups with each map cell loaded straight into its
// pixel's byte of a vector (one extract and one insert a pixel), and a span of up to 8 pixels
// blended into the row as one word. Compiled for AVX2 function by function, so the rest of the
// program runs on any x86-64; the filler calls it only where the processor has AVX2.

#include "viewer/span_rows.h"

#include "viewer/lane_spans.h"

#include <immintrin.h>

#include <cstdint>
#include <utility>

#include "viewer/display.h"

#define ZM_AVX2 __attribute__((target("avx2")))

// Eight triangles' set-up passes 256-bit vectors between functions that are all inlined into
// draw_triangles_avx2 (see lane_spans.h): no calling convention is involved. (gcc's note on
// that ABI ignores the pragma; viewer/CMakeLists.txt turns it off for this file.)
#pragma GCC diagnostic ignored "-Wpsabi"

namespace zm::viewer {

namespace {

// The cells of 8 pixels from their 16-bit map coordinates: u's bits 8 to 15 the row, v's the
// column.
ZM_AVX2 inline __m128i cells_of(__m128i U, __m128i V) {
  return _mm_or_si128(_mm_and_si128(U, _mm_set1_epi16(static_cast<short>(0xFF00))),
                      _mm_srli_epi16(V, 8));
}

// The map's bytes at the first cells (one for each K) in the bytes K of a vector.
template <int... K>
ZM_AVX2 inline __m128i look_up(const std::uint8_t* map, __m128i cell,
                               std::integer_sequence<int, K...>) {
  __m128i pixels = _mm_setzero_si128();
  ((pixels = _mm_insert_epi8(pixels, map[_mm_extract_epi16(cell, K)], K)), ...);
  return pixels;
}

// The word of pixels at p takes the bytes of pixels among its first count (at most the word's
// width, none for count <= 0) and keeps its own elsewhere: one blend by the mask of
// merge_first_pixels, in vector registers.
ZM_AVX2 inline void blend_four(std::uint8_t* p, __m128i pixels, std::ptrdiff_t count) {
  const __m128i mask =
      _mm_loadu_si32(&(first_pixels_masks<std::uint32_t>.data() - LEAST_SPAN_COUNT)[count]);
  _mm_storeu_si32(p, _mm_blendv_epi8(_mm_loadu_si32(p), pixels, mask));
}
ZM_AVX2 inline void blend_eight(std::uint8_t* p, __m128i pixels, std::ptrdiff_t count) {
  const __m128i mask = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(
      &(first_pixels_masks<std::uint64_t>.data() - LEAST_SPAN_COUNT)[count]));
  _mm_storel_epi64(
      reinterpret_cast<__m128i*>(p),
      _mm_blendv_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)), pixels, mask));
}

ZM_AVX2 inline void write_part(const std::uint8_t* map, const span_rows& part, __m128i DU,
                               __m128i DV, __m128i chunk_du, __m128i chunk_dv) {
  std::uint8_t* row = part.row;
  std::uint8_t* const end = row + part.rows * SCREEN_WIDTH;
  std::int64_t left = left_end(part.xL), right = right_end(part.xR);
  const std::int64_t sxL = part.sxL, sxR = part.sxR;
  __m128i U = _mm_add_epi16(_mm_set1_epi16(static_cast<short>(part.u)), DU);
  __m128i V = _mm_add_epi16(_mm_set1_epi16(static_cast<short>(part.v)), DV);
  const __m128i su = _mm_set1_epi16(static_cast<short>(part.su));
  const __m128i sv = _mm_set1_epi16(static_cast<short>(part.sv));
  for (; row != end; row += SCREEN_WIDTH) {
    const std::int64_t first = left >> 8;
    std::ptrdiff_t count = (right >> 8) - first;
    std::uint8_t* p = row + first;
    if (count <= 4) {
      const __m128i pixels = look_up(map, cells_of(U, V), std::make_integer_sequence<int, 4>{});
      blend_four(p, pixels, count);
    } else {
      // Whole chunks of 8 are stored as they are, the last one (1 to 8 pixels) blended.
      const auto eight = std::make_integer_sequence<int, 8>{};
      __m128i chunk_U = U, chunk_V = V;
      for (; count > 8; count -= 8, p += 8) {
        _mm_storel_epi64(reinterpret_cast<__m128i*>(p),
                         look_up(map, cells_of(chunk_U, chunk_V), eight));
        chunk_U = _mm_add_epi16(chunk_U, chunk_du);
        chunk_V = _mm_add_epi16(chunk_V, chunk_dv);
      }
      blend_eight(p, look_up(map, cells_of(chunk_U, chunk_V), eight), count);
    }
    left += sxL;
    right += sxR;
    U = _mm_add_epi16(U, su);
    V = _mm_add_epi16(V, sv);
  }
}

// The low 16 bits of k du and k dv in lane k, and of 8 du and 8 dv in every lane.
template <class Triangle>
ZM_AVX2 inline void write_spans(const std::uint8_t* map, const Triangle& triangle) {
  const __m128i k = _mm_setr_epi16(0, 1, 2, 3, 4, 5, 6, 7);
  const __m128i du = _mm_set1_epi16(static_cast<short>(pixel_du(triangle)));
  const __m128i dv = _mm_set1_epi16(static_cast<short>(pixel_dv(triangle)));
  const __m128i DU = _mm_mullo_epi16(du, k), DV = _mm_mullo_epi16(dv, k);
  const __m128i chunk_du = _mm_slli_epi16(du, 3), chunk_dv = _mm_slli_epi16(dv, 3);
  write_part(map, part_rows(triangle, 0), DU, DV, chunk_du, chunk_dv);
  write_part(map, part_rows(triangle, 1), DU, DV, chunk_du, chunk_dv);
}

// draw_in_lanes's writer.
struct avx2_writer {
  template <class Triangle>
  ZM_AVX2 static void write(const std::uint8_t* map, const Triangle& triangle) {
    write_spans(map, triangle);
  }
};

}  // namespace

ZM_AVX2 void fill_inside_avx2(const render_target& target, const triangle_corners& corners) {
  span_triangle s;
  if (set_up_spans(target, corners, s)) write_spans(target.map, s);
}

ZM_AVX2 void draw_triangles_avx2(const render_target& target, const triangle_corners* corners,
                                 const std::int32_t* order, int count) {
  draw_in_lanes<8, avx2_writer>(target, corners, order, count);
}

ZM_AVX2 void draw_triangles_avx2_four(const render_target& target, const triangle_corners* corners,
                                      const std::int32_t* order, int count) {
  draw_in_lanes<4, avx2_writer>(target, corners, order, count);
}

}  // namespace zm::viewer
