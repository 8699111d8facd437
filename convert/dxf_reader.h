#pragma once
// FACECONV's reader: the 3DFACE entities of a DXF drawing, read as a stream of group-code and
// value pairs (the section structure is not parsed). Each 3DFACE gives the next twelve
// coordinate values as four corners; corners with equal coordinates become one vertex.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/text_reader.h"
#include "format/mesh.h"
#include "format/vertex_index.h"

namespace zm::convert {

using namespace zm::common;
using namespace zm::format;

inline constexpr std::size_t DXF_TABLE_SIZE = 5001;    // vertices and faces, each
inline constexpr std::size_t DXF_BUFFER_SIZE = 32768;  // input buffer
inline constexpr std::string_view PROGRESS_CHARS = "////////||||||||\\\\\\\\\\\\\\\\--------";

struct dxf_pair {
  std::int16_t code = 0;
  // At most 255 characters: a view of the reader's text, valid until the next read from it
  // (at_end included, which may refill the buffer).
  std::string_view value;
  // Where the reading stands, for the messages: the drawing as found on disk, the lines passed
  // so far and the line the code stood on (1 is the first).
  std::string_view source;
  long lines_passed = 0;
  long code_line = 0;
};

struct dxf_reader {
  text_reader& in;
  converter_mesh& mesh;
  vertex_index index{DXF_TABLE_SIZE};
  dxf_pair pair;
  bool end_of_input = false;
  int progress_index = 0;
};

// Reads one group code and its value line. At the end of the text the code is 0 and the value
// empty. A code that is not an integer ends the program with run-time error 106, one outside
// 16 bits with 201; the report's second line gives the line and the code's text.
void read_pair(text_reader& in, dxf_pair& pair);

// Reads pairs until a value line equals text exactly, or the text ends.
void skip_to_value(text_reader& in, dxf_pair& pair, std::string_view text);

// A coordinate value: blanks, then an optional sign, digits with an optional decimal point and
// an optional exponent, and nothing after it. The decimal value rounded to a 32-bit float.
bool parse_dxf_number(std::string_view text, float& value);

// Reads the four corners of one 3DFACE and appends the face, or sets end_of_input (the face
// is then dropped; its corners already added stay). A value that does not convert prints
// "Could not convert vertex." and ends the program with status 1; a 5002nd vertex or face
// ends it with run-time error 201 after a line naming the limit.
void read_face(dxf_reader& reader);

// The reading loop: every 3DFACE up to the end of the text into mesh (which starts empty),
// with the spinning progress character in column 1 of the current row. source, the drawing
// as found on disk, names it in the messages.
void read_drawing(text_reader& in, converter_mesh& mesh, std::string_view source = {});

}  // namespace zm::convert
