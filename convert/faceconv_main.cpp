// FACECONV: the 3DFACE entities of a DXF drawing into a ZM object file.

#include "common/runtime_error.h"
#include "common/version.h"
#include "convert/conversion.h"

using namespace zm::common;
using namespace zm::format;
using namespace zm::convert;

int main(int argc, char** argv) {
  start_program();
  answer_version("FACECONV", argc, argv);
  converter_names names =
      parse_arguments(std::vector<std::string>(argv + 1, argv + argc), FACECONV_PROGRAM);
  input_file input = open_converter_input(names, FACECONV_PROGRAM);
  convert_drawing(input, names);
  end_program(0);
}
