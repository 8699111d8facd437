// The AVX2 span writer: the map cells of 8 pixels in one gather. Compiled for AVX2 function by
// function, so the rest of the program runs on any x86-64; the filler calls it only where the
// processor has AVX2.

#include "viewer/span_rows.h"

#include "viewer/four_spans.h"

#include <immintrin.h>

#include <cstdint>

#include "viewer/display.h"
#include "viewer/fixed_point.h"

#define ZM_AVX2 __attribute__((target("avx2")))

namespace {

// The 8 map cells at u + k du, v + k dv (k = 0 to 7; u and v in the lanes of U and V) as one
// word in memory order. Each cell is gathered as the aligned 32-bit word that holds it, which
// lies inside the map, and shifted down to its lane's low byte.
ZM_AVX2 inline std::uint64_t gather_cells(const std::uint8_t* map, __m256i U, __m256i V) {
  const __m256i row = _mm256_and_si256(U, _mm256_set1_epi32(0xFF00));
  const __m256i column = _mm256_and_si256(_mm256_srli_epi32(V, 8), _mm256_set1_epi32(0xFF));
  const __m256i cell = _mm256_or_si256(row, column);
  const __m256i word = _mm256_andnot_si256(_mm256_set1_epi32(3), cell);
  const __m256i shift = _mm256_slli_epi32(_mm256_and_si256(cell, _mm256_set1_epi32(3)), 3);
  const __m256i words = _mm256_i32gather_epi32(reinterpret_cast<const int*>(map), word, 1);
  const __m256i bytes = _mm256_srlv_epi32(words, shift);
  // Byte 0 of each lane to bytes 0 to 3 of each half, then the two halves side by side.
  const __m256i low_bytes = _mm256_shuffle_epi8(
      bytes, _mm256_setr_epi8(0, 4, 8, 12, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 0, 4, 8,
                              12, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1));
  const __m128i both =
      _mm_unpacklo_epi32(_mm256_castsi256_si128(low_bytes), _mm256_extracti128_si256(low_bytes, 1));
  return static_cast<std::uint64_t>(_mm_cvtsi128_si64(both));
}

ZM_AVX2 inline void write_part(const std::uint8_t* map, const span_rows& part, __m256i DU,
                               __m256i DV, __m256i chunk_du, __m256i chunk_dv) {
  std::uint8_t* row = part.row;
  std::int32_t xL = part.xL, xR = part.xR;
  std::uint32_t u = part.u, v = part.v;
  for (std::int32_t r = 0; r < part.rows; ++r, row += SCREEN_WIDTH) {
    const std::int32_t first = add32(xL, 128) >> 8;
    std::int32_t count = (add32(xR, 128) >> 8) - first + 1;
    std::uint8_t* p = row + first;
    __m256i U = _mm256_add_epi32(_mm256_set1_epi32(static_cast<int>(u)), DU);
    __m256i V = _mm256_add_epi32(_mm256_set1_epi32(static_cast<int>(v)), DV);
    for (;;) {
      merge_first_pixels<std::uint64_t>(p, gather_cells(map, U, V), count);
      count -= 8;
      if (count <= 0) break;
      p += 8;
      U = _mm256_add_epi32(U, chunk_du);
      V = _mm256_add_epi32(V, chunk_dv);
    }
    xL = add32(xL, part.sxL);
    xR = add32(xR, part.sxR);
    u += part.su;
    v += part.sv;
  }
}

}  // namespace

ZM_AVX2 void write_spans_avx2(const std::uint8_t* map, const span_triangle& triangle) {
  const __m256i k = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
  const __m256i du = _mm256_set1_epi32(static_cast<int>(triangle.du));
  const __m256i dv = _mm256_set1_epi32(static_cast<int>(triangle.dv));
  const __m256i DU = _mm256_mullo_epi32(du, k), DV = _mm256_mullo_epi32(dv, k);
  const __m256i chunk_du = _mm256_slli_epi32(du, 3), chunk_dv = _mm256_slli_epi32(dv, 3);
  write_part(map, triangle.parts[0], DU, DV, chunk_du, chunk_dv);
  write_part(map, triangle.parts[1], DU, DV, chunk_du, chunk_dv);
  // Back to the plain SSE code of the caller with the upper halves clear, or every SSE
  // instruction after this would wait on them.
  _mm256_zeroupper();
}

ZM_AVX2 void fill_inside_avx2(const render_target& target, const triangle_corners& corners) {
  span_triangle s;
  if (set_up_spans(target, corners, s)) write_spans_avx2(target.map, s);
}

ZM_AVX2 void draw_triangles_avx2(const render_target& target, const triangle_corners* corners,
                                 const std::int32_t* order, int count) {
  draw_in_fours<write_spans_avx2>(target, corners, order, count);
}
