#pragma once
// The converters' runs after the input is open: read, compute the face normals, warn, write.
// The mains and the web page share them.

#include "common/files.h"
#include "convert/front_end.h"

namespace zm::convert {

using namespace zm::common;
using namespace zm::format;

// FACECONV: the 3DFACE entities of the drawing into the object file names.output_name.
void convert_drawing(input_file& input, const converter_names& names);

// TRICONV: the first Tri-mesh of the ASCII scene into the object file names.output_name.
void convert_scene(input_file& input, const converter_names& names);

}  // namespace zm::convert
