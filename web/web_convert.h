#pragma once
// FACECONV's and TRICONV's run in the page: the same steps as their mains (convert/), on a file
// held in memory, with the object kept in memory too (web_files.h).

#include <string>
#include <vector>

#include "convert/front_end.h"

namespace zm::web {

using namespace zm::common;
using namespace zm::format;
using namespace zm::convert;

// Prints the program's banner, stores bytes as the input file named as the program derives it
// from typed, and converts it as the program does: its lines on the console, its object under
// the output name. Returns the names. A failure ends the run as it ends the program.
converter_names web_convert(const converter_program& program, const std::string& typed,
                            std::vector<unsigned char> bytes);

}  // namespace zm::web
