#include "viewer/visibility.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstring>
#include <utility>

#include "common/simd.h"
#include "viewer/fixed_point.h"
#include "viewer/geometry.h"
#include "viewer/lane_select.h"
#include "viewer/processor_paths.h"
#include "viewer/stages_avx2.h"

namespace zm::viewer {

namespace {
// A map coordinate, 0 to 255.
inline std::int16_t map_coordinate(std::int32_t product, std::int32_t centre) {
  return static_cast<std::uint8_t>(static_cast<std::uint32_t>(add32(product >> 2, centre)));
}

#if ZM_SSE2
// Four vec3 as a vector of their x, one of their y and one of their z.
struct four_vectors {
  __m128i x, y, z;
};

four_vectors load_four(const vec3* p) {
  // Four vectors are 12 numbers: a = x0 y0 z0 x1, b = y1 z1 x2 y2, c = z2 x3 y3 z3.
  const auto* at = reinterpret_cast<const float*>(p);
  const __m128 a = _mm_loadu_ps(at), b = _mm_loadu_ps(at + 4), c = _mm_loadu_ps(at + 8);
  const __m128 b2c1 = _mm_shuffle_ps(b, c, _MM_SHUFFLE(1, 1, 2, 2));
  const __m128 a1b0 = _mm_shuffle_ps(a, b, _MM_SHUFFLE(0, 0, 1, 1));
  const __m128 b3c2 = _mm_shuffle_ps(b, c, _MM_SHUFFLE(2, 2, 3, 3));
  const __m128 a2b1 = _mm_shuffle_ps(a, b, _MM_SHUFFLE(1, 1, 2, 2));
  return {_mm_castps_si128(_mm_shuffle_ps(a, b2c1, _MM_SHUFFLE(2, 0, 3, 0))),
          _mm_castps_si128(_mm_shuffle_ps(a1b0, b3c2, _MM_SHUFFLE(2, 0, 2, 0))),
          _mm_castps_si128(_mm_shuffle_ps(a2b1, c, _MM_SHUFFLE(3, 0, 2, 0)))};
}

// The dot products of four vectors with one vector (a, b, c), each set in every lane, in 32
// bits. Unsigned 32 x 32 products of lanes 0 and 2, then of 1 and 3, keep their low 32 bits
// exactly, and so do their 64-bit sums.
__m128i dot_four(const four_vectors& v, __m128i a, __m128i b, __m128i c) {
#if defined(__wasm_simd128__)
  // SIMD128 keeps the low 32 bits of four products in one multiplication.
  return wasm_i32x4_add(wasm_i32x4_add(wasm_i32x4_mul(v.x, a), wasm_i32x4_mul(v.y, b)),
                        wasm_i32x4_mul(v.z, c));
#else
  const __m128i even = _mm_add_epi64(_mm_add_epi64(_mm_mul_epu32(v.x, a), _mm_mul_epu32(v.y, b)),
                                     _mm_mul_epu32(v.z, c));
  const __m128i odd = _mm_add_epi64(_mm_add_epi64(_mm_mul_epu32(_mm_srli_epi64(v.x, 32), a),
                                                  _mm_mul_epu32(_mm_srli_epi64(v.y, 32), b)),
                                    _mm_mul_epu32(_mm_srli_epi64(v.z, 32), c));
  return _mm_or_si128(_mm_and_si128(even, _mm_set1_epi64x(0xFFFFFFFF)), _mm_slli_epi64(odd, 32));
#endif
}

// The front-face bits of four faces (as front_bits holds them): the scaled dot is positive
// exactly where the 32-bit sum of the products exceeds 511.
int front_four(const vec3* normals, __m128i vx, __m128i vy, __m128i vz) {
  const __m128i sum = dot_four(load_four(normals), vx, vy, vz);
  return _mm_movemask_ps(_mm_castsi128_ps(_mm_cmpgt_epi32(sum, _mm_set1_epi32(511))));
}

// front_bits for the faces from f on, eight at a time; returns where it stopped.
int cull_fours(const vec3* normals, int f, int face_count, const vec3& view, std::uint8_t* fronts) {
  const __m128i vx = _mm_set1_epi32(view.x), vy = _mm_set1_epi32(view.y),
                vz = _mm_set1_epi32(view.z);
  for (; f + 8 <= face_count; f += 8)
    fronts[f / 8] = static_cast<std::uint8_t>(front_four(normals + f, vx, vy, vz) |
                                              front_four(normals + f + 4, vx, vy, vz) << 4);
  return f;
}

// The low 16 bits of each lane, sign-extended, so that a saturating pack keeps them.
__m128i low16_lanes(__m128i v) { return _mm_srai_epi32(_mm_slli_epi32(v, 16), 16); }

// nx / d and ny / d truncated, as divide_pair gives them, for lanes 0 and 1 of each.
__m128i divide_two(__m128i n, __m128i d) {
  return _mm_cvttpd_epi32(_mm_div_pd(_mm_cvtepi32_pd(n), _mm_cvtepi32_pd(d)));
}

// The ones' complement magnitude of each lane: |n|, or |n| - 1 where n is negative.
__m128i magnitude_bits(__m128i n) { return _mm_xor_si128(n, _mm_srai_epi32(n, 31)); }

struct four_quotients {
  __m128i x, y;
};

// nx / z and ny / z truncated in each lane, as divide_pair gives them, where z is not 0 (the
// lanes where it is are the caller's). Where every |n| and |z| is at most 2^24 (as for any
// object in view), the numbers are exact floats and one float division of four lanes does:
// its quotient is off by less than 2^-24 |n / z| <= 1 / |z|, and a quotient that is not whole
// lies at least 1 / |z| from every integer, so both truncate alike. Otherwise the doubles.
four_quotients divide_four(__m128i nx, __m128i ny, __m128i z) {
  const __m128i bits =
      _mm_or_si128(_mm_or_si128(magnitude_bits(nx), magnitude_bits(ny)), magnitude_bits(z));
  if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_srli_epi32(bits, 24), _mm_setzero_si128())) == 0xFFFF) {
    const __m128 d = _mm_cvtepi32_ps(z);
    return {_mm_cvttps_epi32(_mm_div_ps(_mm_cvtepi32_ps(nx), d)),
            _mm_cvttps_epi32(_mm_div_ps(_mm_cvtepi32_ps(ny), d))};
  }
  const __m128i z_high = _mm_unpackhi_epi64(z, z);
  return {_mm_unpacklo_epi64(divide_two(nx, z), divide_two(_mm_unpackhi_epi64(nx, nx), z_high)),
          _mm_unpacklo_epi64(divide_two(ny, z), divide_two(_mm_unpackhi_epi64(ny, ny), z_high))};
}

// project_vertices for the vertices from w on, four at a time, as the loop below does one by
// one; returns where it stopped. The division of two doubles is the one of divide_pair; its
// truncation to 32 bits gives 0x80000000 for the one quotient out of range, 2^31 (from
// -2^31 / -1), which is also its low 32 bits.
int project_fours(const vertex_projection& job, int w, std::uint16_t* depths,
                  triangle_corner* corners) {
  const rotation_matrix& m = job.rotation;
  const __m128i m0 = _mm_set1_epi32(m[0]), m1 = _mm_set1_epi32(m[1]), m2 = _mm_set1_epi32(m[2]),
                m3 = _mm_set1_epi32(m[3]), m4 = _mm_set1_epi32(m[4]), m5 = _mm_set1_epi32(m[5]),
                m6 = _mm_set1_epi32(m[6]), m7 = _mm_set1_epi32(m[7]), m8 = _mm_set1_epi32(m[8]);
  const vec3 &u = job.u, &v = job.v;
  const __m128i ux = _mm_set1_epi32(u.x), uy = _mm_set1_epi32(u.y), uz = _mm_set1_epi32(u.z);
  const __m128i vx = _mm_set1_epi32(v.x), vy = _mm_set1_epi32(v.y), vz = _mm_set1_epi32(v.z);
  const __m128i depth = _mm_set1_epi32(job.depth_offset);
  const __m128i centre_x = _mm_set1_epi32(SCREEN_CENTRE_X),
                centre_y = _mm_set1_epi32(SCREEN_CENTRE_Y);
  const __m128i map_centre = _mm_set1_epi32(MAP_CENTRE_U), byte = _mm_set1_epi32(0xFF);
  static_assert(MAP_CENTRE_U == MAP_CENTRE_V);
  const vec3* vertices = job.vertices;
  const vec3* normals = job.normals;
  for (; w + 4 <= job.count; w += 4) {
    const four_vectors p = load_four(vertices + w);
    const __m128i x = _mm_srai_epi32(dot_four(p, m0, m1, m2), 12);
    const __m128i y = _mm_srai_epi32(dot_four(p, m3, m4, m5), 12);
    const __m128i z = _mm_add_epi32(_mm_srai_epi32(dot_four(p, m6, m7, m8), 12), depth);
    const __m128i nx = _mm_slli_epi32(x, 8), ny = _mm_slli_epi32(y, 8);
    const four_quotients q = divide_four(nx, ny, z);
    // Where z is 0 there is no division: the numerators themselves.
    const __m128i flat = _mm_cmpeq_epi32(z, _mm_setzero_si128());
    const __m128i sx = _mm_add_epi32(select_lanes(flat, nx, q.x), centre_x);
    const __m128i sy = _mm_sub_epi32(centre_y, select_lanes(flat, ny, q.y));
    const four_vectors n = load_four(normals + w);
    const __m128i map_u =
        _mm_and_si128(_mm_add_epi32(_mm_srai_epi32(dot_four(n, ux, uy, uz), 11), map_centre), byte);
    const __m128i map_v =
        _mm_and_si128(_mm_add_epi32(_mm_srai_epi32(dot_four(n, vx, vy, vz), 11), map_centre), byte);
    // x0 x1 x2 x3 y0 y1 y2 y3 and u0 .. v3 as 16-bit numbers, then x y u v of each vertex.
    const __m128i xs_ys = _mm_packs_epi32(low16_lanes(sx), low16_lanes(sy));
    const __m128i us_vs = _mm_packs_epi32(map_u, map_v);
    const __m128i xy = _mm_unpacklo_epi16(xs_ys, _mm_unpackhi_epi64(xs_ys, xs_ys));
    const __m128i uv = _mm_unpacklo_epi16(us_vs, _mm_unpackhi_epi64(us_vs, us_vs));
    auto* corner_at = reinterpret_cast<__m128i*>(corners + w);
    _mm_storeu_si128(corner_at, _mm_unpacklo_epi32(xy, uv));
    _mm_storeu_si128(corner_at + 1, _mm_unpackhi_epi32(xy, uv));
    const __m128i zs = _mm_packs_epi32(low16_lanes(z), low16_lanes(z));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(depths + w), zs);
  }
  return w;
}
#endif
}  // namespace

void project_vertices(viewer_object& object, const rotation_matrix& rotation, const vec3& u_vector,
                      const vec3& v_vector) {
  // Copies, which the stores below cannot change.
  const vertex_projection job{object.vertices.data(),
                              object.vertex_normals.data(),
                              object.vertex_count,
                              rotation,
                              u_vector,
                              v_vector,
                              object.depth_offset};
  std::uint16_t* depths = object.vertex_depths.data();
  triangle_corner* corners = object.vertex_corners.data();
  int w = 0;
  [[maybe_unused]] const path chosen = current_paths().project;
#if defined(ZM_AVX2_PATHS)
  if (chosen == path::avx2) w = project_eights_avx2(job, depths, corners);
#endif
#if ZM_SSE2
  if (chosen != path::plain) w = project_fours(job, w, depths, corners);
#endif
  for (; w < job.count; ++w) {
    const projected_vertex p =
        project_vertex(job.vertices[w], job.rotation, 0, 0, job.depth_offset);
    const vec3& normal = job.normals[w];
    depths[w] = static_cast<std::uint16_t>(static_cast<std::uint32_t>(p.z));
    corners[w] = {low16(p.sx), low16(p.sy), map_coordinate(scaled_dot(normal, job.u), MAP_CENTRE_U),
                  map_coordinate(scaled_dot(normal, job.v), MAP_CENTRE_V)};
  }
}

void cull_faces(viewer_object& object, const vec3& view_vector) {
  const int face_count = object.face_count;
  const vec3* normals = object.face_normals.data();
  std::uint8_t* fronts = object.front_bits.data();
  int f = 0;
  [[maybe_unused]] const path chosen = current_paths().cull;
#if defined(ZM_AVX2_PATHS)
  if (chosen == path::avx2) f = cull_eights_avx2(normals, face_count, view_vector, fronts);
#endif
#if ZM_SSE2
  if (chosen != path::plain) f = cull_fours(normals, f, face_count, view_vector, fronts);
#endif
  for (; f < face_count; ++f) {
    if (f % 8 == 0) fronts[f / 8] = 0;
    fronts[f / 8] |= static_cast<std::uint8_t>((scaled_dot(normals[f], view_vector) > 0) << f % 8);
  }
}

namespace {
// gather_front_faces with the corners copied four lanes at a time (SSE2) or in 8-byte words.
template <bool FOUR_LANES>
std::int16_t gather_with(viewer_object& object) {
  const viewer_face* faces = object.faces.data();
  const std::uint16_t* depths = object.vertex_depths.data();
  const triangle_corner* vertex_corners = object.vertex_corners.data();
  draw_record* records = object.draw_records.data();
  triangle_corners* corners = object.record_corners.data();
  const auto record_face = [&](int f, int k) {
    // The face in one load, its indices taken apart in registers: the loads are what the
    // gathering is short of (more instructions, less time).
    static_assert(std::endian::native == std::endian::little && sizeof(viewer_face) == 8);
    std::uint64_t word;
    std::memcpy(&word, &faces[f], 8);
    const viewer_face face = {static_cast<std::uint16_t>(word),
                              static_cast<std::uint16_t>(word >> 16),
                              static_cast<std::uint16_t>(word >> 32), 0};
    // The low 16 bits of a sum are those of the sum of the low 16 bits.
    records[k] = {static_cast<std::uint16_t>(depths[face[0]] + depths[face[1]] + depths[face[2]]),
                  static_cast<std::int16_t>(f)};
    auto* triangle = reinterpret_cast<unsigned char*>(&corners[k]);
#if ZM_SSE2
    if constexpr (FOUR_LANES) {
      // The first two corners in one 16-byte store, the third in an 8-byte one.
      const auto corner = [&](int c) {
        return _mm_loadl_epi64(
            reinterpret_cast<const __m128i*>(&vertex_corners[face[static_cast<std::size_t>(c)]]));
      };
      _mm_storeu_si128(reinterpret_cast<__m128i*>(triangle),
                       _mm_unpacklo_epi64(corner(0), corner(1)));
      _mm_storel_epi64(reinterpret_cast<__m128i*>(triangle + 16), corner(2));
      return;
    }
#endif
    // Each corner as one 8-byte word.
    for (int c = 0; c < 3; ++c)
      std::memcpy(triangle + 8 * c, &vertex_corners[face[static_cast<std::size_t>(c)]], 8);
  };
  // Front faces come in runs on a smooth object, so the bytes are mostly all or none; eight
  // front faces are recorded without walking their bits.
  const std::uint8_t* fronts = object.front_bits.data();
  const int groups = (object.face_count + 7) / 8;  // read once: the stores could change it
  int k = 0;
  for (int g = 0; g < groups; ++g) {
    if (fronts[g] == 0xFF) {
      for (int i = 0; i < 8; ++i) record_face(8 * g + i, k + i);
      k += 8;
      continue;
    }
    for (unsigned bits = fronts[g]; bits != 0; bits &= bits - 1)
      record_face(8 * g + __builtin_ctz(bits), k++);
  }
  return static_cast<std::int16_t>(k);
}
}  // namespace

std::int16_t gather_front_faces(viewer_object& object) {
  if (current_paths().gather == path::sse2) return gather_with<true>(object);
  return gather_with<false>(object);
}

namespace {
// out[next[bucket_of(i)]++] = value_of(i) for i from 0 to count - 1, two at a time: both
// places are read before either count is written back, so that the second does not wait on
// the first's store (neighbouring faces often fall in one bucket or in buckets side by side).
template <typename Bucket, typename Value, typename Out>
void scatter(int count, std::int32_t* next, Bucket bucket_of, Value value_of, Out* out) {
  int i = 0;
  for (; i + 2 <= count; i += 2) {
    const std::uint32_t a = bucket_of(i), b = bucket_of(i + 1);
    const std::int32_t at_a = next[a], at_b = next[b] + (a == b);
    next[a] = at_a + 1;
    next[b] = at_b + 1;
    out[at_a] = value_of(i);
    out[at_b] = value_of(i + 1);
  }
  if (i < count) out[next[bucket_of(i)]++] = value_of(i);
}

// The first count records far to near into order, one bucket a key, where every key lies in
// most - span + 1 to most. The records form SORT_STREAMS streams of consecutive records
// (the last also takes the rest), counted and placed side by side, so that a record's place
// never waits on the store of the one before it: places[SORT_STREAMS (most - key) + s]
// counts, then places, the records of stream s with that key, and one running sum over
// places gives every place, the keys from the largest down and within a key the streams in
// record order.
void sort_direct(const draw_record* records, int count, std::uint32_t most, std::uint32_t span,
                 std::int32_t* places, std::int32_t* order) {
  std::fill_n(places, SORT_STREAMS * span, 0);
  const int length = count / SORT_STREAMS;
  const auto slot = [&](int r, int s) {
    return SORT_STREAMS * (most - records[r].depth_key) + static_cast<std::uint32_t>(s);
  };
  for (int i = 0; i < length; ++i)
    for (int s = 0; s < SORT_STREAMS; ++s) ++places[slot(s * length + i, s)];
  for (int r = SORT_STREAMS * length; r < count; ++r) ++places[slot(r, SORT_STREAMS - 1)];
  std::int32_t at = 0;
  for (std::uint32_t n = 0; n < SORT_STREAMS * span; ++n) at += std::exchange(places[n], at);
  for (int i = 0; i < length; ++i)
    for (int s = 0; s < SORT_STREAMS; ++s) {
      const int r = s * length + i;
      order[places[slot(r, s)]++] = r;
    }
  for (int r = SORT_STREAMS * length; r < count; ++r)
    order[places[slot(r, SORT_STREAMS - 1)]++] = r;
}

struct key_bounds {
  std::uint32_t least, most;
};

// The least and the largest depth_key of the first count records, four at a time with SSE2
// where four_lanes.
key_bounds key_range(const draw_record* records, int count, [[maybe_unused]] bool four_lanes) {
  std::uint32_t least = 0xFFFFu, most = 0;
  int r = 0;
#if ZM_SSE2
  if (four_lanes) {
    // Four records in a vector: the keys in the even 16-bit lanes, the faces in the odd ones
    // made 0xFFFF for the least and 0 for the largest, all less 0x8000 for signed comparisons.
    static_assert(sizeof(draw_record) == 4 && offsetof(draw_record, depth_key) == 0);
    const __m128i faces = _mm_set1_epi32(static_cast<int>(0xFFFF0000u)),
                  bias = _mm_set1_epi16(-0x8000);
    __m128i low = _mm_set1_epi16(0x7FFF), high = _mm_set1_epi16(-0x8000);
    for (; r + 4 <= count; r += 4) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(records + r));
      low = _mm_min_epi16(low, _mm_xor_si128(_mm_or_si128(v, faces), bias));
      high = _mm_max_epi16(high, _mm_xor_si128(_mm_andnot_si128(faces, v), bias));
    }
    // Across the four 32-bit lanes: the even 16-bit lane of each holds its key.
    low = _mm_min_epi16(low, _mm_shuffle_epi32(low, _MM_SHUFFLE(1, 0, 3, 2)));
    low = _mm_min_epi16(low, _mm_shuffle_epi32(low, _MM_SHUFFLE(2, 3, 0, 1)));
    high = _mm_max_epi16(high, _mm_shuffle_epi32(high, _MM_SHUFFLE(1, 0, 3, 2)));
    high = _mm_max_epi16(high, _mm_shuffle_epi32(high, _MM_SHUFFLE(2, 3, 0, 1)));
    least = (static_cast<std::uint32_t>(_mm_cvtsi128_si32(low)) & 0xFFFFu) ^ 0x8000u;
    most = (static_cast<std::uint32_t>(_mm_cvtsi128_si32(high)) & 0xFFFFu) ^ 0x8000u;
  }
#endif
  for (; r < count; ++r) {
    least = std::min<std::uint32_t>(least, records[r].depth_key);
    most = std::max<std::uint32_t>(most, records[r].depth_key);
  }
  return {least, most};
}

// Turns the counts of the buckets first, first - 1, ... (taken & mask), as many as given,
// into their first places.
void places_from_counts(std::int32_t* buckets, std::uint32_t many, std::uint32_t mask,
                        std::uint32_t first) {
  std::int32_t at = 0;
  for (std::uint32_t n = 0; n < many; ++n) at += std::exchange(buckets[(first - n) & mask], at);
}
}  // namespace

void sort_by_depth(viewer_object& object, int count) {
  object.sorted_count = count;
  if (count <= 0) return;
  const draw_record* records = object.draw_records.data();
  std::int32_t* order = object.draw_order.data();
  const auto [least, most] = key_range(records, count, current_paths().sort == path::sse2);
  if (most - least < DIRECT_BUCKETS) {
    sort_direct(records, count, most, most - least + 1, object.sort_places.data(), order);
    return;
  }
  // Otherwise two passes of 256 buckets, by the low byte, then stably by the high byte. The
  // first leaves each record's key beside its number, depth_key << 16 | r (r < 32768), so the
  // second reads one word in order instead of a record at random.
  std::array<std::int32_t, DEPTH_BUCKETS> low{}, high{};
  for (int r = 0; r < count; ++r) {
    ++low[records[r].depth_key & 0xFFu];
    ++high[(records[r].depth_key >> 8) & 0xFFu];
  }
  places_from_counts(low.data(), DEPTH_BUCKETS, DEPTH_BUCKETS - 1, DEPTH_BUCKETS - 1);
  places_from_counts(high.data(), DEPTH_BUCKETS, DEPTH_BUCKETS - 1, DEPTH_BUCKETS - 1);
  std::uint32_t* words = object.sort_scratch.data();
  scatter(
      count, low.data(), [&](int r) { return records[r].depth_key & 0xFFu; },
      [&](int r) {
        return std::uint32_t{records[r].depth_key} << 16 | static_cast<std::uint32_t>(r);
      },
      words);
  scatter(
      count, high.data(), [&](int n) { return words[n] >> 24; },
      [&](int n) { return static_cast<std::int32_t>(words[n] & 0xFFFFu); }, order);
}

void draw_faces(viewer_object& object, const render_target& target) {
  draw_triangles(target, object.record_corners.data(), object.draw_order.data(),
                 object.sorted_count);
  object.sorted_count = 0;
}

}  // namespace zm::viewer
