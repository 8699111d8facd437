// The projection and the culling of eight vertices and faces at a time with AVX2. Compiled for AVX2
// function by function, so the rest of the program runs on any x86-64; project_vertices calls it
// only where the processor has AVX2. Exact 32-bit products (vpmulld keeps the low 32 bits) and the
// divisions of the four-lane path in visibility.cpp, eight lanes wide.

#include "viewer/stages_avx2.h"

#include <immintrin.h>

#include "viewer/geometry.h"
#include "viewer/visibility.h"

#define ZM_AVX2 __attribute__((target("avx2")))

namespace zm::viewer {

namespace {

struct eight_vectors {
  __m256i x, y, z;
};

// Eight vec3, 24 numbers in three loads a, b, c. The x are a0 a3 a6 b1 b4 b7 c2 c5, the y
// a1 a4 a7 b2 b5 c0 c3 c6 and the z a2 a5 b0 b3 b6 c1 c4 c7: each at places of its own in the
// three, so two blends gather them and one permutation puts them in order.
ZM_AVX2 inline eight_vectors load_eight(const vec3* p) {
  const auto* at = reinterpret_cast<const __m256i*>(p);
  const __m256i a = _mm256_loadu_si256(at), b = _mm256_loadu_si256(at + 1),
                c = _mm256_loadu_si256(at + 2);
  const __m256i x = _mm256_blend_epi32(_mm256_blend_epi32(a, b, 0x92), c, 0x24);
  const __m256i y = _mm256_blend_epi32(_mm256_blend_epi32(a, b, 0x24), c, 0x49);
  const __m256i z = _mm256_blend_epi32(_mm256_blend_epi32(a, b, 0x49), c, 0x92);
  return {_mm256_permutevar8x32_epi32(x, _mm256_setr_epi32(0, 3, 6, 1, 4, 7, 2, 5)),
          _mm256_permutevar8x32_epi32(y, _mm256_setr_epi32(1, 4, 7, 2, 5, 0, 3, 6)),
          _mm256_permutevar8x32_epi32(z, _mm256_setr_epi32(2, 5, 0, 3, 6, 1, 4, 7))};
}

// p . (a, b, c) in 32 bits in each lane.
ZM_AVX2 inline __m256i dot_eight(const eight_vectors& p, __m256i a, __m256i b, __m256i c) {
  return _mm256_add_epi32(_mm256_add_epi32(_mm256_mullo_epi32(p.x, a), _mm256_mullo_epi32(p.y, b)),
                          _mm256_mullo_epi32(p.z, c));
}

// n / d truncated, as divide_pair gives it, for four lanes.
ZM_AVX2 inline __m128i divide_doubles(__m128i n, __m128i d) {
  return _mm256_cvttpd_epi32(_mm256_div_pd(_mm256_cvtepi32_pd(n), _mm256_cvtepi32_pd(d)));
}

ZM_AVX2 inline __m256i divide_doubles(__m256i n, __m256i d) {
  return _mm256_set_m128i(
      divide_doubles(_mm256_extracti128_si256(n, 1), _mm256_extracti128_si256(d, 1)),
      divide_doubles(_mm256_castsi256_si128(n), _mm256_castsi256_si128(d)));
}

// An x and a y in each of eight lanes.
struct eight_pairs {
  __m256i x, y;
};

// As divide_four in visibility.cpp: floats where every |n| and |z| is less than 2^24 (the
// magnitude of -2^31 is -2^31 itself, which fails the test), else the doubles; lanes where z is
// 0 are the caller's.
ZM_AVX2 inline eight_pairs divide_eight(__m256i nx, __m256i ny, __m256i z) {
  const __m256i bits = _mm256_or_si256(_mm256_or_si256(_mm256_abs_epi32(nx), _mm256_abs_epi32(ny)),
                                       _mm256_abs_epi32(z));
  if (_mm256_testz_si256(bits, _mm256_set1_epi32(~0xFFFFFF))) {
    const __m256 d = _mm256_cvtepi32_ps(z);
    return {_mm256_cvttps_epi32(_mm256_div_ps(_mm256_cvtepi32_ps(nx), d)),
            _mm256_cvttps_epi32(_mm256_div_ps(_mm256_cvtepi32_ps(ny), d))};
  }
  return {divide_doubles(nx, z), divide_doubles(ny, z)};
}

ZM_AVX2 inline __m256i all(std::int32_t value) { return _mm256_set1_epi32(value); }

// The low 16 bits of each lane of low and of high in one lane: low's below, high's above.
ZM_AVX2 inline __m256i low_halves(__m256i low, __m256i high) {
  return _mm256_blend_epi16(low, _mm256_slli_epi32(high, 16), 0xAA);
}

// The screen points of view points x, y, z (as in project_vertex): (x 256 / z, y 256 / z)
// from the centre, or x 256 and y 256 themselves where z is 0.
ZM_AVX2 inline eight_pairs screen_points(__m256i x, __m256i y, __m256i z) {
  const __m256i nx = _mm256_slli_epi32(x, 8), ny = _mm256_slli_epi32(y, 8);
  const eight_pairs q = divide_eight(nx, ny, z);
  const __m256i flat = _mm256_cmpeq_epi32(z, _mm256_setzero_si256());
  return {_mm256_add_epi32(_mm256_blendv_epi8(q.x, nx, flat), all(SCREEN_CENTRE_X)),
          _mm256_sub_epi32(all(SCREEN_CENTRE_Y), _mm256_blendv_epi8(q.y, ny, flat))};
}

// Map coordinates from raw dot products: (dot >> 9 >> 2) + the centre, modulo 256.
ZM_AVX2 inline __m256i map_coordinates(__m256i dot) {
  static_assert(MAP_CENTRE_U == MAP_CENTRE_V);
  return _mm256_and_si256(_mm256_add_epi32(_mm256_srai_epi32(dot, 11), all(MAP_CENTRE_U)),
                          all(0xFF));
}

}  // namespace

ZM_AVX2 int project_eights_avx2(const vertex_projection& job, std::uint16_t* depths,
                                triangle_corner* corners) {
  const rotation_matrix& m = job.rotation;
  const __m256i m0 = all(m[0]), m1 = all(m[1]), m2 = all(m[2]), m3 = all(m[3]), m4 = all(m[4]),
                m5 = all(m[5]), m6 = all(m[6]), m7 = all(m[7]), m8 = all(m[8]);
  const __m256i ux = all(job.u.x), uy = all(job.u.y), uz = all(job.u.z);
  const __m256i vx = all(job.v.x), vy = all(job.v.y), vz = all(job.v.z);
  const __m256i depth = all(job.depth_offset);
  // The low 16 bits of the four lanes of each half in its first eight bytes.
  const __m256i halves = _mm256_setr_epi8(0, 1, 4, 5, 8, 9, 12, 13, -1, -1, -1, -1, -1, -1, -1, -1,
                                          0, 1, 4, 5, 8, 9, 12, 13, -1, -1, -1, -1, -1, -1, -1, -1);
  int w = 0;
  for (; w + 8 <= job.count; w += 8) {
    const eight_vectors p = load_eight(job.vertices + w);
    const __m256i z = _mm256_add_epi32(_mm256_srai_epi32(dot_eight(p, m6, m7, m8), 12), depth);
    const eight_pairs screen = screen_points(_mm256_srai_epi32(dot_eight(p, m0, m1, m2), 12),
                                             _mm256_srai_epi32(dot_eight(p, m3, m4, m5), 12), z);
    const eight_vectors n = load_eight(job.normals + w);
    const __m256i map_u = map_coordinates(dot_eight(n, ux, uy, uz));
    const __m256i map_v = map_coordinates(dot_eight(n, vx, vy, vz));
    // Each vertex's x y and u v as one 32-bit lane each, then vertices 0 1 | 4 5 and 2 3 | 6 7
    // as x y u v each.
    const __m256i xy = low_halves(screen.x, screen.y), uv = low_halves(map_u, map_v);
    const __m256i low = _mm256_unpacklo_epi32(xy, uv), high = _mm256_unpackhi_epi32(xy, uv);
    auto* corner_at = reinterpret_cast<__m256i*>(corners + w);
    _mm256_storeu_si256(corner_at, _mm256_permute2x128_si256(low, high, 0x20));
    _mm256_storeu_si256(corner_at + 1, _mm256_permute2x128_si256(low, high, 0x31));
    const __m256i zs = _mm256_shuffle_epi8(z, halves);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(depths + w),
                     _mm256_castsi256_si128(_mm256_permute4x64_epi64(zs, 0x08)));
  }
  return w;
}

ZM_AVX2 int cull_eights_avx2(const vec3* normals, int face_count, const vec3& view,
                             std::uint8_t* fronts) {
  const __m256i vx = all(view.x), vy = all(view.y), vz = all(view.z), least = all(511);
  int f = 0;
  for (; f + 8 <= face_count; f += 8) {
    const __m256i sum = dot_eight(load_eight(normals + f), vx, vy, vz);
    fronts[f / 8] = static_cast<std::uint8_t>(
        _mm256_movemask_ps(_mm256_castsi256_ps(_mm256_cmpgt_epi32(sum, least))));
  }
  return f;
}

}  // namespace zm::viewer
