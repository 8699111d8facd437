#pragma once
// Polygon models as Wavefront OBJ, binary STL and ASCII PLY bytes. Coordinates are written in
// their shortest exact form, so integer positions stay integers and every float reads back
// unchanged.

#include <array>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace zm::tools::model_writers {

inline constexpr std::uint32_t NO_CORNER = std::numeric_limits<std::uint32_t>::max();

struct model_mesh {
  std::vector<std::array<float, 3>> vertices;
  // Corner indices of each face; a triangle has NO_CORNER as its fourth.
  std::vector<std::array<std::uint32_t, 4>> faces;
};

// "v x y z" lines, then "f a b c [d]" lines with 1-based indices.
std::string encode_obj(const model_mesh& mesh);
// An 80-byte header, the triangle count and one 50-byte record per triangle (a quadrilateral
// a b c d gives a b c and a c d), each with its unit normal (zero where it has none).
std::vector<unsigned char> encode_binary_stl(const model_mesh& mesh);
// ASCII PLY with float x, y, z per vertex and a list of vertex indices per face.
std::string encode_ascii_ply(const model_mesh& mesh);

}  // namespace zm::tools::model_writers
