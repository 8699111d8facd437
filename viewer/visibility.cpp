#include "viewer/visibility.h"

#include <algorithm>
#include <array>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "viewer/fixed_point.h"
#include "viewer/geometry.h"

namespace {
// A map coordinate, 0 to 255.
inline std::int16_t map_coordinate(std::int32_t product, std::int32_t centre) {
  return static_cast<std::uint8_t>(static_cast<std::uint32_t>(add32(product >> 2, centre)));
}

#if defined(__SSE2__)
// The low 32 bits of the products of the four lanes of a with b, as 64-bit lanes: those of
// lanes 0 and 2 in even, of lanes 1 and 3 in odd.
struct lane_products {
  __m128i even, odd;
};
inline lane_products multiply_lanes(__m128i a, __m128i b) {
  return {_mm_mul_epu32(a, b), _mm_mul_epu32(_mm_srli_epi64(a, 32), b)};
}

// Writes records for the front faces among the first face_count / 4 * 4 (as the loop below
// does) and returns their count; the scaled dot is positive exactly where the 32-bit sum of
// the products exceeds 511. Unsigned 32 x 32 products keep their low 32 bits exactly, and so
// do their 64-bit sums.
int cull_fours(const vec3* normals, int face_count, const vec3& view, draw_record* records) {
  const __m128i vx = _mm_set1_epi32(view.x), vy = _mm_set1_epi32(view.y),
                vz = _mm_set1_epi32(view.z), least = _mm_set1_epi32(511);
  const __m128i low_halves = _mm_set1_epi64x(0xFFFFFFFF);
  int k = 0;
  for (int f = 0; f + 4 <= face_count; f += 4) {
    // Four normals are 12 numbers: a = x0 y0 z0 x1, b = y1 z1 x2 y2, c = z2 x3 y3 z3.
    const auto* at = reinterpret_cast<const float*>(normals + f);
    const __m128 a = _mm_loadu_ps(at), b = _mm_loadu_ps(at + 4), c = _mm_loadu_ps(at + 8);
    const __m128 b2c1 = _mm_shuffle_ps(b, c, _MM_SHUFFLE(1, 1, 2, 2));
    const __m128 a1b0 = _mm_shuffle_ps(a, b, _MM_SHUFFLE(0, 0, 1, 1));
    const __m128 b3c2 = _mm_shuffle_ps(b, c, _MM_SHUFFLE(2, 2, 3, 3));
    const __m128 a2b1 = _mm_shuffle_ps(a, b, _MM_SHUFFLE(1, 1, 2, 2));
    const __m128i x = _mm_castps_si128(_mm_shuffle_ps(a, b2c1, _MM_SHUFFLE(2, 0, 3, 0)));
    const __m128i y = _mm_castps_si128(_mm_shuffle_ps(a1b0, b3c2, _MM_SHUFFLE(2, 0, 2, 0)));
    const __m128i z = _mm_castps_si128(_mm_shuffle_ps(a2b1, c, _MM_SHUFFLE(3, 0, 2, 0)));
    const lane_products px = multiply_lanes(x, vx), py = multiply_lanes(y, vy),
                        pz = multiply_lanes(z, vz);
    const __m128i even = _mm_add_epi64(_mm_add_epi64(px.even, py.even), pz.even);
    const __m128i odd = _mm_add_epi64(_mm_add_epi64(px.odd, py.odd), pz.odd);
    const __m128i sum = _mm_or_si128(_mm_and_si128(even, low_halves), _mm_slli_epi64(odd, 32));
    const int front = _mm_movemask_ps(_mm_castsi128_ps(_mm_cmpgt_epi32(sum, least)));
    for (int i = 0; i < 4; ++i) {
      records[k].face = static_cast<std::int16_t>(f + i);
      k += (front >> i) & 1;
    }
  }
  return k;
}
#endif
}  // namespace

std::int16_t mark_visible_faces(viewer_object& object, const vec3& view_vector) {
  const int face_count = object.face_count;
  const vec3* normals = object.face_normals.data();
  // Every face is written to the next record and counted only when it faces the viewer: no
  // branch on a test that a spinning object's faces pass in no order the processor can learn.
  draw_record* records = object.draw_records.data();
  int f = 0, k = 0;
#if defined(__SSE2__)
  k = cull_fours(normals, face_count, view_vector, records);
  f = face_count / 4 * 4;
#endif
  for (; f < face_count; ++f) {
    records[k].face = static_cast<std::int16_t>(f);
    k += scaled_dot(normals[f], view_vector) > 0;
  }
  std::uint8_t* used = object.vertex_used.data();
  std::fill(object.vertex_used.begin(), object.vertex_used.end(), std::uint8_t{0});
  const viewer_face* faces = object.faces.data();
  for (int r = 0; r < k; ++r) {
    const viewer_face& face = faces[records[r].face];
    used[face[0]] = 1;
    used[face[1]] = 1;
    used[face[2]] = 1;
  }
  return static_cast<std::int16_t>(k);
}

void project_visible_vertices(viewer_object& object, const rotation_matrix& rotation,
                              const vec3& u_vector, const vec3& v_vector) {
  // Copies, which the stores below cannot change.
  const rotation_matrix m = rotation;
  const vec3 u = u_vector, v = v_vector;
  const std::int32_t depth = object.depth_offset;
  const std::uint8_t* used = object.vertex_used.data();
  const vec3* vertices = object.vertices.data();
  const vec3* normals = object.vertex_normals.data();
  vec3* view = object.view_vertices.data();
  triangle_corner* corners = object.vertex_corners.data();
  const int vertex_count = object.vertex_count;
  for (int w = 0; w < vertex_count; ++w) {
    if (used[w] != 1) continue;
    const projected_vertex p = project_vertex(vertices[w], m, 0, 0, depth);
    view[w] = {p.x, p.y, p.z};
    corners[w] = {low16(p.sx), low16(p.sy), map_coordinate(scaled_dot(normals[w], u), MAP_CENTRE_U),
                  map_coordinate(scaled_dot(normals[w], v), MAP_CENTRE_V)};
  }
}

void compute_depth_keys(viewer_object& object, int count) {
  const triangle_corner* vertex_corners = object.vertex_corners.data();
  const vec3* view = object.view_vertices.data();
  const viewer_face* faces = object.faces.data();
  draw_record* records = object.draw_records.data();
  triangle_corners* corners = object.record_corners.data();
  for (int r = 0; r < count; ++r) {
    draw_record& record = records[r];
    const viewer_face& face = faces[record.face];
    const std::int32_t sum = add32(add32(view[face[0]].z, view[face[1]].z), view[face[2]].z);
    record.depth_key = static_cast<std::uint32_t>(sum) & 0xFFFFu;
    corners[r] = {vertex_corners[face[0]], vertex_corners[face[1]], vertex_corners[face[2]]};
  }
}

namespace {
// Keys that differ by less than this are sorted in one pass of one bucket a key.
constexpr std::uint32_t DIRECT_BUCKETS = 4096;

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
  // Counted by the key modulo DIRECT_BUCKETS; where all keys lie within DIRECT_BUCKETS of the
  // largest, that is each key's own bucket, taken from the largest key down.
  std::array<std::int32_t, DIRECT_BUCKETS> direct{};
  std::uint32_t least = 0xFFFFu, most = 0;
  for (int r = 0; r < count; ++r) {
    const std::uint32_t key = records[r].depth_key;
    ++direct[key & (DIRECT_BUCKETS - 1)];
    least = std::min(least, key);
    most = std::max(most, key);
  }
  if (most - least < DIRECT_BUCKETS) {
    places_from_counts(direct.data(), most - least + 1, DIRECT_BUCKETS - 1, most);
    scatter(
        count, direct.data(), [&](int r) { return records[r].depth_key & (DIRECT_BUCKETS - 1); },
        [](int r) { return r; }, order);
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
      [&](int r) { return records[r].depth_key << 16 | static_cast<std::uint32_t>(r); }, words);
  scatter(
      count, high.data(), [&](int n) { return words[n] >> 24; },
      [&](int n) { return static_cast<std::int32_t>(words[n] & 0xFFFFu); }, order);
}

void draw_faces(viewer_object& object, const render_target& target) {
  const triangle_corners* corners = object.record_corners.data();
  const std::int32_t* order = object.draw_order.data();
  for (int n = 0; n < object.sorted_count; ++n) draw_clipped_triangle(target, corners[order[n]]);
  object.sorted_count = 0;
}
