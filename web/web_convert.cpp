// The converters' runs (convert/conversion.h) on the page's files in memory, up to the written
// object. The programs' end (end_program(0)) is left out: the viewer goes on.

#include "web/web_convert.h"

#include "common/console.h"
#include "convert/conversion.h"
#include "web/web_files.h"

namespace zm::web {

using namespace zm::common;
using namespace zm::format;
using namespace zm::convert;

converter_names web_convert(const converter_program& program, const std::string& typed,
                            std::vector<unsigned char> bytes) {
  console_line(program.banner);
  const converter_names names = derive_names({typed}, program.input_extension);
  web_files_put(names.input_name, std::move(bytes));
  input_file input = open_converter_input(names, program);
  if (program.input_extension == FACECONV_PROGRAM.input_extension)
    convert_drawing(input, names);
  else
    convert_scene(input, names);
  return names;
}

}  // namespace zm::web
