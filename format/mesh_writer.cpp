// The ZM file of a converted mesh: flags 7, vertices, faces, face normals.

#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <utility>

#include "common/console.h"
#include "common/files.h"
#include "common/runtime_error.h"
#include "format/mesh.h"
#include "format/zm.h"

namespace {

constexpr error_site WRITE_SITE{0x0003, 0x0152};

// A section of mesh triples as the file stores them: each component times scale, rounded as
// round_to_int16 does. Throws std::out_of_range where a component does not fit.
void put_rounded_triples(zm_writer& out, const std::vector<float_triple>& triples, double scale,
                         const char* what) {
  for (const float_triple& v : triples) {
    zm_triple t;
    for (int k = 0; k < 3; ++k) {
      if (!round_to_int16(static_cast<double>(v[k]) * scale, t[k]))
        throw std::out_of_range(std::string(what) + " does not fit in 16 bits");
    }
    out.put_triple(t);
  }
}

std::size_t stored_count(std::size_t count, const char* what) {
  if (count > static_cast<std::size_t>(MAX_COUNT))
    throw std::out_of_range(std::string(what) + " above 32767");
  return count;
}

}  // namespace

bool round_to_int16(double value, std::int16_t& out) {
  // For a value this small, adding and taking away 1.5 * 2^52 rounds it to an integer
  // exactly as nearbyint does (both in the default mode: nearest, halves to even), without
  // the call. Anything larger, infinite or not a number takes nearbyint itself.
  constexpr double SHIFTER = 6755399441055744.0;
  double r =
      value > -65536.0 && value < 65536.0 ? (value + SHIFTER) - SHIFTER : std::nearbyint(value);
  if (!(r >= -32768.0 && r <= 32767.0)) return false;
  out = static_cast<std::int16_t>(r);
  return true;
}

zm_triple stored_normal(const float_triple& normal) {
  zm_triple t{};
  for (int k = 0; k < 3; ++k) {
    if (!round_to_int16(static_cast<double>(normal[k]) * NORMAL_SCALE, t[k]))
      throw std::out_of_range("normal component does not fit in 16 bits");
  }
  return t;
}

std::size_t faces_collapsed_by_rounding(const converter_mesh& mesh) {
  std::vector<zm_triple> rounded(mesh.mesh_vertices.size());
  std::vector<std::uint8_t> fits(mesh.mesh_vertices.size(), 1);
  for (std::size_t i = 0; i < rounded.size(); ++i) {
    for (int k = 0; k < 3; ++k) {
      if (!round_to_int16(static_cast<double>(mesh.mesh_vertices[i][k]) * VERTEX_SCALE,
                          rounded[i][k]))
        fits[i] = 0;
    }
  }
  std::size_t collapsed = 0;
  for (const std::array<std::uint16_t, 4>& face : mesh.mesh_faces) {
    bool lost = false;
    for (int a = 0; a < mesh.corners_per_face && !lost; ++a) {
      for (int b = a + 1; b < mesh.corners_per_face && !lost; ++b) {
        const std::uint16_t p = face[a], q = face[b];
        if (p >= rounded.size() || q >= rounded.size() || !fits[p] || !fits[q]) continue;
        lost = rounded[p] == rounded[q] && mesh.mesh_vertices[p] != mesh.mesh_vertices[q];
      }
    }
    collapsed += lost ? 1 : 0;
  }
  return collapsed;
}

std::optional<std::size_t> first_vertex_out_of_range(const converter_mesh& mesh) {
  for (std::size_t i = 0; i < mesh.mesh_vertices.size(); ++i) {
    for (float c : mesh.mesh_vertices[i]) {
      std::int16_t ignored;
      if (!round_to_int16(static_cast<double>(c) * VERTEX_SCALE, ignored)) return i;
    }
  }
  return std::nullopt;
}

std::vector<unsigned char> encode_object_file(const converter_mesh& mesh) {
  if (mesh.corners_per_face != 3 && mesh.corners_per_face != 4)
    throw std::out_of_range("corners per face must be 3 or 4");
  if (mesh.mesh_normals.size() != mesh.mesh_faces.size())
    throw std::out_of_range("one normal per face is needed");
  const std::size_t vertex_count = stored_count(mesh.mesh_vertices.size(), "vertex count");
  const std::size_t face_count = stored_count(mesh.mesh_faces.size(), "face count");

  zm_writer out(zm_file_size(7, vertex_count, face_count, mesh.corners_per_face));
  out.put_u16(FLAG_VERTICES | FLAG_FACES | FLAG_FACE_NORMALS);
  put_zm_count(out, vertex_count);
  put_rounded_triples(out, mesh.mesh_vertices, VERTEX_SCALE, "vertex coordinate");
  put_zm_face_header(out, face_count, mesh.corners_per_face);
  for (const std::array<std::uint16_t, 4>& face : mesh.mesh_faces) {
    for (int c = 0; c < mesh.corners_per_face; ++c) {
      if (face[c] >= mesh.mesh_vertices.size())
        throw std::out_of_range("face index not below the vertex count");
      out.put_u16(face[c]);
    }
  }
  put_rounded_triples(out, mesh.mesh_normals, NORMAL_SCALE, "normal component");
  return std::move(out.bytes);
}

void write_object_file(const converter_mesh& mesh, const std::string& output_name,
                       std::string_view typed) {
  if (std::optional<std::size_t> bad = first_vertex_out_of_range(mesh)) {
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
  std::vector<unsigned char> bytes = encode_object_file(mesh);
  int error = write_file_atomically(output_name, bytes, typed);
  if (error != 0) runtime_error(error, WRITE_SITE);
}
