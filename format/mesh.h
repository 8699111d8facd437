#pragma once
// The converters' mesh and what is done with it below the readers: one unit normal per face,
// then the ZM file (flags 7: vertices, faces, face normals) with every value rounded to a
// 16-bit integer. FACECONV, TRICONV and zmimport write their objects with it; the viewer takes
// its normals for faces stored without them.
//
// Range of the stored values. A coordinate is written as its nearest integer (halves to even)
// and must then lie within -32768..32767. write_object_file checks every vertex before it
// creates any file and refuses a model that does not fit: one line on standard error naming
// the first such vertex, exit status 201 (the range-check number). encode_object_file never
// wraps a value either: on a mesh that cannot be stored (a coordinate, count or index out of
// range) it throws std::out_of_range, so callers that build bytes themselves must check with
// first_vertex_out_of_range beforehand.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "format/zm.h"

namespace zm::format {

using float_triple = std::array<float, 3>;

struct converter_mesh {
  std::vector<float_triple> mesh_vertices;               // mesh_vertex_count = size()
  std::vector<std::array<std::uint16_t, 4>> mesh_faces;  // 3 used when corners_per_face == 3
  std::uint8_t corners_per_face = 3;
  std::vector<float_triple> mesh_normals;  // filled by compute_face_normals
};

inline constexpr float VERTEX_SCALE = 1.0f;
inline constexpr std::uint16_t NORMAL_SCALE = 256;

// What compute_face_normals says about a face whose two corner cross products both vanish.
enum class degenerate_faces { warn, quiet };

// Gives every face a normal from two corner cross products (zero when both vanish, with the
// warning "Could not normalize normal vector." on standard error unless quiet). Each stored
// intermediate is a 32-bit float. Throws std::out_of_range on a face index not below the
// vertex count.
void compute_face_normals(converter_mesh& mesh, degenerate_faces report = degenerate_faces::warn);

// The nearest integer of value, an exact half going to the even neighbour; false (out left
// alone) when it does not fit in 16 bits.
bool round_to_int16(double value, std::int16_t& out);

// A face normal as the file stores it: each component times NORMAL_SCALE, rounded as
// round_to_int16 does. Throws std::out_of_range where a component does not fit.
zm_triple stored_normal(const float_triple& normal);

// The faces with two corners at different places that rounding to whole units puts on the
// same point, so that the stored face loses its shape. Corners that do not fit in 16 bits
// are not compared.
std::size_t faces_collapsed_by_rounding(const converter_mesh& mesh);

// The index of the first vertex whose coordinates do not fit in 16 bits after rounding.
std::optional<std::size_t> first_vertex_out_of_range(const converter_mesh& mesh);

// The bytes of the ZM file. Throws std::out_of_range on a mesh that cannot be stored.
std::vector<unsigned char> encode_object_file(const converter_mesh& mesh);

// Refuses a mesh with a vertex out of range (line on standard error, exit status 201) before
// anything is created, then writes the file atomically; a failed write ends the program with
// its run-time error number. typed is the name as the user typed it, a hint for resolving
// the name ignoring case. Returns faces_collapsed_by_rounding of the mesh, counted on the
// vertices as written.
std::size_t write_object_file(const converter_mesh& mesh, const std::string& output_name,
                              std::string_view typed = {});

}  // namespace zm::format
