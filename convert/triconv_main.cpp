// TRICONV: the first Tri-mesh of an ASCII scene file into a ZM object file.

#include "common/runtime_error.h"
#include "common/version.h"
#include "convert/conversion.h"

using namespace zm::common;
using namespace zm::format;
using namespace zm::convert;

int main(int argc, char** argv) {
  start_program();
  answer_version("TRICONV", argc, argv);
  converter_names names =
      parse_arguments(std::vector<std::string>(argv + 1, argv + argc), TRICONV_PROGRAM);
  input_file input = open_converter_input(names, TRICONV_PROGRAM);
  convert_scene(input, names);
  end_program(0);
}
