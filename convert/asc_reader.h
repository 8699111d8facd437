#pragma once
// TRICONV's reader: the first Tri-mesh of an ASCII scene export, found line by line with
// substring searches (case-sensitive). The header gives the counts, then each "Vertex i" line
// its X:, Y: and Z: values and each "Face i" line its A:, B: and C: indices.

#include <string>
#include <string_view>

#include "common/text_reader.h"
#include "convert/asc_numbers.h"
#include "format/mesh.h"

namespace zm::convert {

using namespace zm::common;
using namespace zm::format;

// The scene is read in blocks of 64 KB: a large scene in fewer reads, each block still in the
// processor's cache.
inline constexpr std::size_t ASC_BUFFER_SIZE = 65536;

// The number after the first occurrence of key in line (or, without key, the line's first
// number): the run of NUMBER_CHARS that follows, so exponents are not read. Where no number
// follows, or the run does not convert, prints "Error reading ASC file." and ends the program
// with status 1.
float number_after(std::string_view key, std::string_view line);

// Reads the first Tri-mesh into mesh (corners_per_face 3), printing its progress lines. Ends
// the program with status 1 and one line where the text ends before a line it needs, where a
// count lies outside 0 to 32767 or where a face names a vertex the mesh does not have.
void read_mesh(text_reader& in, converter_mesh& mesh);

}  // namespace zm::convert
