#pragma once
// The counts that a model file's header declares, held against the bytes the file has, before
// the importer reads it: the importer makes room for a declared count before it reads what
// follows, so a small file could otherwise ask for any amount of memory.
//
// - PLY (ASCII and binary): each element's count times the least bytes one can take (binary:
//   its scalars' sizes, a list's count alone; ASCII: a digit and a blank a value). The faces of
//   an ASCII file of vertices and then faces are not held to it: their count is set to the
//   lines there are (model_text.h).
// - OFF: the vertex count, at least a digit and a blank for each coordinate; the face count is
//   set to the lines there are, as for PLY.
// - binary STL (a .stl file that is not ASCII): 84 + 50 bytes a triangle.

#include <optional>
#include <string>
#include <string_view>

#include "tools/zmimport/model_text.h"

namespace zm::tools::zmimport {

// The reason a file of this kind, first bytes (at least the whole header where the file has
// one) and size cannot hold what its header declares ("the header declares N vertices, but the
// file holds room for at most M"), or nothing where it can or has no such header.
std::optional<std::string> declared_counts_problem(model_text_kind kind, bool named_stl,
                                                   std::string_view first_bytes,
                                                   unsigned long long file_size);

}  // namespace zm::tools::zmimport
