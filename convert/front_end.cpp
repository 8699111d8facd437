/*
 * Turns a converter's command line into file names and opens the input. parse_arguments prints the
 * banner, screens the arguments and has derive_names build the names, which open_converter_input
 * then uses; warn_about_mesh belongs after the conversion. The converter_program passed along
 * supplies the wording and the extension.
 */
#include "convert/front_end.h"

#include "common/arguments.h"
#include "common/console.h"
#include "common/files.h"
#include "common/runtime_error.h"
#include "common/shown_name.h"
#include "common/text.h"

namespace zm::convert {

using namespace zm::common;
using namespace zm::format;

namespace {

// name with its characters after the last "." removed, followed by extension.
std::string beside(const std::string& name, std::string_view extension) {
  // Without a dot, npos + 1 wraps to 0 and the result is extension alone. The dot itself is kept:
  // "MODEL.DXF" with "ZM" gives "MODEL.ZM".
  std::string out = name.substr(0, name.rfind('.') + 1);
  out += extension;
  return out;
}

}  // namespace

converter_names derive_names(const std::vector<std::string>& arguments,
                             std::string_view input_extension) {
  converter_names names;
  const std::string& first = arguments.at(0);
  names.input_name = upper_string(first);
  names.input_typed = first;
  // The extension counts wherever it stands: "a.dxf.old" stays "A.DXF.OLD", while "model" becomes
  // "MODEL.DXF".
  if (!contains(names.input_name, input_extension)) {
    names.input_name += input_extension;
  }
  if (arguments.size() == 2) {
    names.output_name = upper_string(arguments[1]);
    names.output_typed = arguments[1];
    if (!contains(names.output_name, ".")) names.output_name += ".ZM";
  } else {
    // The input name holds the extension, so it always has a dot to cut back to.
    names.output_name = beside(names.input_name, "ZM");
    // Equal sizes mean that no extension was added. Otherwise a dot is appended first, so that
    // "my.model" gives "my.model." and is not cut back to "my.".
    names.output_typed = beside(names.input_name.size() == first.size() ? first : first + ".", "");
  }
  return names;
}

converter_names parse_arguments(const std::vector<std::string>& arguments,
                                const converter_program& program) {
  console_line(program.banner);
  if (arguments.empty() || (arguments.size() == 1 && arguments[0] == "--help")) {
    console_line(program.usage);
    end_program(0);
  }
  // Arguments that would be ignored are checked too. The flag is true for one that would serve as
  // a name: the first, or the second of exactly two.
  for (std::size_t i = 0; i < arguments.size(); ++i)
    if (looks_like_option(arguments[i]))
      stop_with_message(
          not_an_option_line(program.name, arguments[i], i == 0 || arguments.size() == 2));
  converter_names names = derive_names(arguments, program.input_extension);
  // The raw argument is tested because derive_names has already made ".ZM" of an empty output
  // name.
  if (arguments.size() == 2 && arguments[1].empty()) {
    const converter_names derived = derive_names({arguments[0]}, program.input_extension);
    stop_with_message("The output name is empty: name the file, or leave it out to write " +
                      shown_name(derived.output_name) + ".");
  }
  // With three or more arguments derive_names built the output name from the input name, as it
  // does for one.
  if (arguments.size() > 2)
    console_warning(ignored_line({arguments.begin() + 1, arguments.end()},
                                 "with three or more arguments " + std::string(program.name) +
                                     " reads the first only and writes " +
                                     shown_name(names.output_name)));
  return names;
}

input_file open_converter_input(const converter_names& names, const converter_program& program) {
  int error = 0;
  input_file file = open_input(names.input_name, error, names.input_typed);
  if (!file.is_open())
    stop_with_message(std::string(program.open_failure) +
                      missing_input_lines(names.input_name, names.input_typed, program.input_rule));
  return file;
}

void warn_about_mesh(const converter_mesh& mesh, std::size_t collapsed,
                     const converter_program& program, const std::string& source) {
  if (mesh.mesh_faces.empty() && program.input_extension == ".DXF")
    console_warning(shown_name(source) +
                    " holds no complete 3DFACE entity, so the object has no faces; zmimport "
                    "converts drawings made of other entities.");
  if (collapsed > 0)
    console_warning(std::to_string(collapsed) +
                    (collapsed == 1 ? " face loses its shape" : " faces lose their shape") +
                    " when the coordinates are rounded to whole units: scale the model up.");
}

}  // namespace zm::convert
