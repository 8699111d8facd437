#pragma once
// Files of another kind given where a ZM object is expected: the models of the text and
// exchange formats a user is likely to have, and pictures, recognised by their first bytes
// (and, for binary STL, by the size its triangle count implies), never by the file name, so
// that the programs can say which program brings such a file in, or that it is no model.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zm::format {

enum class model_kind {
  none,
  dxf,
  asc,
  obj,
  stl_text,
  stl_binary,
  ply,
  off,
  gltf,
  glb,
  png,
  gif,
  jpeg
};

// How many first bytes model_kind_of looks at.
inline constexpr std::size_t MODEL_KIND_WINDOW = 4096;

// The kind of model whose file begins with the count bytes at first (at most MODEL_KIND_WINDOW
// are looked at) and is file_size bytes long; none when it looks like no known kind.
model_kind model_kind_of(const unsigned char* first, std::size_t count, std::uint64_t file_size);

// True when bytes are exactly one ZM object: the sections its flags name, nothing missing and
// nothing after them.
bool holds_whole_zm_object(const std::vector<unsigned char>& bytes);

// "an OBJ model", "a PNG picture"; empty for none.
std::string kind_description(model_kind kind);

// "an OBJ model, not a ZM object: convert it with zmimport", naming the program that reads
// the kind, or "a PNG picture, not a model"; empty for none.
std::string other_kind_reason(model_kind kind);

// "TORUS.OBJ is an OBJ model, not a ZM object: convert it with zmimport", naming the program
// that reads the kind; empty for none.
std::string other_kind_line(model_kind kind, std::string_view name);

// "MODELS/TORUS.DXF is a DXF drawing: convert it with FACECONV", for a converter, which
// expects no ZM object; a picture as in other_kind_line; empty for none.
std::string model_kind_line(model_kind kind, std::string_view name);

// For the bytes of a whole file: the line of other_kind_line when they do not hold a whole ZM
// object but a model of a known kind, else empty.
std::string not_a_zm_object_line(const std::vector<unsigned char>& bytes, std::string_view name);

}  // namespace zm::format
