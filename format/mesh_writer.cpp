// The ZM file of a converted mesh: flags 7, vertices, faces, face normals.

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <utility>

#include "common/console.h"
#include "common/files.h"
#include "common/runtime_error.h"
#include "common/simd.h"
#include "format/mesh.h"
#include "format/zm.h"

namespace zm::format {

using namespace zm::common;

namespace {

constexpr error_site WRITE_SITE{0x0003, 0x0152};

[[noreturn]] void does_not_fit(const char* what) {
  throw std::out_of_range(std::string(what) + " does not fit in 16 bits");
}

// A section of mesh triples as the file stores them: each component times scale, rounded as
// round_to_int16 does. False, at the first component that does not fit, where one does not.
bool put_rounded_triples(zm_writer& out, const std::vector<float_triple>& triples, double scale) {
  static_assert(sizeof(float_triple) == 12);
  const std::size_t count = 3 * triples.size();
  std::size_t i = 0;
#if ZM_SSE2
  // The components as one run of floats, four at a time: the same products and the same
  // rounding as round_to_int16 in both lanes, checked for range before they are narrowed.
  // Four that do not all fit go through round_to_int16, which refuses them.
  if constexpr (std::endian::native == std::endian::little) {
    const unsigned char* const floats = reinterpret_cast<const unsigned char*>(triples.data());
    const __m128d times = _mm_set1_pd(scale), shifter = _mm_set1_pd(6755399441055744.0);
    const __m128d above = _mm_set1_pd(-65536.0), below = _mm_set1_pd(65536.0);
    const __m128d lowest = _mm_set1_pd(-32768.0), highest = _mm_set1_pd(32767.0);
    auto rounded = [&](__m128d v, bool& fits) {
      const __m128d r = _mm_sub_pd(_mm_add_pd(v, shifter), shifter);
      const __m128d ok = _mm_and_pd(_mm_and_pd(_mm_cmpgt_pd(v, above), _mm_cmplt_pd(v, below)),
                                    _mm_and_pd(_mm_cmpge_pd(r, lowest), _mm_cmple_pd(r, highest)));
      fits = _mm_movemask_pd(ok) == 3;
      return _mm_cvtpd_epi32(r);
    };
    for (; count - i >= 4; i += 4) {
      __m128 four;
      std::memcpy(&four, floats + 4 * i, 16);
      bool low_fits, high_fits;
      const __m128i low = rounded(_mm_mul_pd(_mm_cvtps_pd(four), times), low_fits);
      const __m128i high =
          rounded(_mm_mul_pd(_mm_cvtps_pd(_mm_movehl_ps(four, four)), times), high_fits);
      if (!low_fits || !high_fits) break;
      _mm_storel_epi64(reinterpret_cast<__m128i*>(out.at),
                       _mm_packs_epi32(_mm_unpacklo_epi64(low, high), low));
      out.at += 8;
    }
  }
#endif
  for (; i < count; ++i) {
    std::int16_t t;
    if (!round_to_int16(static_cast<double>(triples[i / 3][i % 3]) * scale, t)) return false;
    out.put_i16(t);
  }
  return true;
}

// The vertex indices of the faces, each below vertex_count. Throws std::out_of_range
// otherwise.
template <int CORNERS>
void put_face_indices(zm_writer& out, const std::vector<std::array<std::uint16_t, 4>>& faces,
                      std::size_t vertex_count) {
  // A fourth index is neither checked nor written when CORNERS is 3. The check comes before the
  // copy, so a face is written whole or not at all.
  for (const std::array<std::uint16_t, 4>& face : faces) {
    std::uint16_t highest = face[0];
    for (int c = 1; c < CORNERS; ++c) highest = std::max(highest, face[c]);
    if (highest >= vertex_count) throw std::out_of_range("face index not below the vertex count");
    if constexpr (std::endian::native == std::endian::little) {
      std::memcpy(out.at, face.data(), 2 * CORNERS);  // little-endian, as the file stores them
      out.at += 2 * CORNERS;
    } else {
      for (int c = 0; c < CORNERS; ++c) out.put_u16(face[c]);
    }
  }
}

// The faces with two corners that are different vertices at different places but stored
// alike: stored holds each vertex's three 16-bit values, 6 bytes a vertex; fits says which
// vertices to compare (null: every one).
std::size_t collapsed_faces(const converter_mesh& mesh, const unsigned char* stored,
                            const std::uint8_t* fits) {
  const std::size_t count = mesh.mesh_vertices.size();
  std::size_t collapsed = 0;
  for (const std::array<std::uint16_t, 4>& face : mesh.mesh_faces) {
    bool lost = false;
    for (int a = 0; a < mesh.corners_per_face && !lost; ++a) {
      for (int b = a + 1; b < mesh.corners_per_face && !lost; ++b) {
        const std::uint16_t p = face[a], q = face[b];
        if (p >= count || q >= count || (fits != nullptr && (!fits[p] || !fits[q]))) continue;
        lost = std::memcmp(stored + 6 * p, stored + 6 * q, 6) == 0 &&
               mesh.mesh_vertices[p] != mesh.mesh_vertices[q];
      }
    }
    collapsed += lost ? 1 : 0;
  }
  return collapsed;
}

// collapsed_faces of every vertex where each face's indices are below the vertex count: each
// corner's stored bytes read once, as one word, and the pairs compared as words.
template <int CORNERS>
std::size_t collapsed_faces_of_sound_indices(const converter_mesh& mesh,
                                             const unsigned char* stored) {
  std::size_t collapsed = 0;
  for (const std::array<std::uint16_t, 4>& face : mesh.mesh_faces) {
    std::uint64_t word[CORNERS];
    for (int c = 0; c < CORNERS; ++c) {
      std::uint32_t low;
      std::uint16_t high;
      std::memcpy(&low, stored + 6 * face[c], 4);
      std::memcpy(&high, stored + 6 * face[c] + 4, 2);
      word[c] = low | std::uint64_t{high} << 32;
    }
    bool lost = false;
    for (int a = 0; a < CORNERS; ++a)
      for (int b = a + 1; b < CORNERS; ++b)
        lost |= word[a] == word[b] && mesh.mesh_vertices[face[a]] != mesh.mesh_vertices[face[b]];
    collapsed += lost ? 1 : 0;
  }
  return collapsed;
}

std::size_t stored_count(std::size_t count, const char* what) {
  if (count > static_cast<std::size_t>(MAX_COUNT))
    throw std::out_of_range(std::string(what) + " above 32767");
  return count;
}

// The bytes of encode_object_file, or none where a vertex does not fit.
std::optional<std::vector<unsigned char>> encoded_if_vertices_fit(const converter_mesh& mesh) {
  if (mesh.corners_per_face != 3 && mesh.corners_per_face != 4)
    throw std::out_of_range("corners per face must be 3 or 4");
  if (mesh.mesh_normals.size() != mesh.mesh_faces.size())
    throw std::out_of_range("one normal per face is needed");
  const std::size_t vertex_count = stored_count(mesh.mesh_vertices.size(), "vertex count");
  const std::size_t face_count = stored_count(mesh.mesh_faces.size(), "face count");

  zm_writer out(zm_file_size(7, vertex_count, face_count, mesh.corners_per_face));
  out.put_u16(FLAG_VERTICES | FLAG_FACES | FLAG_FACE_NORMALS);
  put_zm_count(out, vertex_count);
  if (!put_rounded_triples(out, mesh.mesh_vertices, VERTEX_SCALE)) return std::nullopt;
  put_zm_face_header(out, face_count, mesh.corners_per_face);
  if (mesh.corners_per_face == 3)
    put_face_indices<3>(out, mesh.mesh_faces, vertex_count);
  else
    put_face_indices<4>(out, mesh.mesh_faces, vertex_count);
  if (!put_rounded_triples(out, mesh.mesh_normals, NORMAL_SCALE)) does_not_fit("normal component");
  return std::move(out.bytes);
}

// Whether encoded_if_vertices_fit can only fail on a vertex: the corners and counts are
// storable.
bool storable_shape(const converter_mesh& mesh) {
  return (mesh.corners_per_face == 3 || mesh.corners_per_face == 4) &&
         mesh.mesh_normals.size() == mesh.mesh_faces.size() &&
         mesh.mesh_vertices.size() <= static_cast<std::size_t>(MAX_COUNT) &&
         mesh.mesh_faces.size() <= static_cast<std::size_t>(MAX_COUNT);
}

}  // namespace

bool round_to_int16(double value, std::int16_t& out) {
  // For a value this small, adding and taking away 1.5 * 2^52 rounds it to an integer
  // exactly as nearbyint does (both in the default mode: nearest, halves to even), without
  // the call. Anything larger, infinite or not a number takes nearbyint itself.
  constexpr double SHIFTER = 6755399441055744.0;
  // 2.5 gives 2 and 3.5 gives 4. The two steps must be carried out as written: compiled with
  // floating-point reassociation, SHIFTER could cancel out and value come back unrounded.
  double r =
      value > -65536.0 && value < 65536.0 ? (value + SHIFTER) - SHIFTER : std::nearbyint(value);
  // The negated form also refuses NaN, for which both comparisons are false. The test must precede
  // the cast, which is undefined for a value outside the type.
  if (!(r >= -32768.0 && r <= 32767.0)) return false;
  out = static_cast<std::int16_t>(r);
  return true;
}

// The normal (0, 0.6, 0.8) scales to 0, 153.6 and 204.8 and is stored as (0, 154, 205); a zero
// normal stays zero.
zm_triple stored_normal(const float_triple& normal) {
  zm_triple t{};
  for (int k = 0; k < 3; ++k) {
    if (!round_to_int16(static_cast<double>(normal[k]) * NORMAL_SCALE, t[k]))
      throw std::out_of_range("normal component does not fit in 16 bits");
  }
  return t;
}

std::size_t faces_collapsed_by_rounding(const converter_mesh& mesh) {
  std::vector<unsigned char> stored(6 * mesh.mesh_vertices.size());
  std::vector<std::uint8_t> fits(mesh.mesh_vertices.size(), 1);
  for (std::size_t i = 0; i < mesh.mesh_vertices.size(); ++i) {
    zm_triple rounded{};
    for (int k = 0; k < 3; ++k) {
      if (!round_to_int16(static_cast<double>(mesh.mesh_vertices[i][k]) * VERTEX_SCALE, rounded[k]))
        fits[i] = 0;
    }
    std::memcpy(&stored[6 * i], rounded.data(), 6);
  }
  return collapsed_faces(mesh, stored.data(), fits.data());
}

std::optional<std::size_t> first_vertex_out_of_range(const converter_mesh& mesh) {
  for (std::size_t i = 0; i < mesh.mesh_vertices.size(); ++i) {
    for (float c : mesh.mesh_vertices[i]) {
      std::int16_t ignored;
      // Uses the scale and rounding of put_rounded_triples, so a mesh that passes here cannot fail
      // there on a vertex coordinate. 32767.4 passes, 32767.5 does not.
      if (!round_to_int16(static_cast<double>(c) * VERTEX_SCALE, ignored)) return i;
    }
  }
  return std::nullopt;
}

std::vector<unsigned char> encode_object_file(const converter_mesh& mesh) {
  std::optional<std::vector<unsigned char>> bytes = encoded_if_vertices_fit(mesh);
  if (!bytes) does_not_fit("vertex coordinate");
  return std::move(*bytes);
}

std::size_t write_object_file(const converter_mesh& mesh, const std::string& output_name,
                              std::string_view typed) {
  // A storable mesh is encoded at once, its vertices checked on the way; the first vertex out
  // of range is looked for only where one is, or where the encoding would fail otherwise.
  std::optional<std::vector<unsigned char>> encoded;
  if (storable_shape(mesh)) encoded = encoded_if_vertices_fit(mesh);
  std::optional<std::size_t> bad;
  if (!encoded) bad = first_vertex_out_of_range(mesh);
  if (bad) {
    const float_triple& v = mesh.mesh_vertices[*bad];
    char line[160];
    std::snprintf(line, sizeof line,
                  "Vertex %zu (%.9g, %.9g, %.9g) is outside the range -32768 to 32767 of a ZM "
                  "file.",
                  *bad, static_cast<double>(v[0]), static_cast<double>(v[1]),
                  static_cast<double>(v[2]));
    console_warning(line);
    end_program(201);
  }
  if (!encoded) encoded = encode_object_file(mesh);  // throws, as the shape is not storable
  const std::vector<unsigned char>& bytes = *encoded;
  int error = write_file_atomically(output_name, bytes, typed);
  if (error != 0) runtime_error(error, WRITE_SITE);
  // The vertices as stored follow the flags and their count; the encoding checked every index.
  if (mesh.corners_per_face == 3)
    return collapsed_faces_of_sound_indices<3>(mesh, bytes.data() + 4);
  return collapsed_faces_of_sound_indices<4>(mesh, bytes.data() + 4);
}

}  // namespace zm::format
