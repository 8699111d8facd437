#include "convert/front_end.h"

#include "common/console.h"
#include "common/files.h"
#include "common/runtime_error.h"
#include "common/text.h"

namespace {

// name with its characters after the last "." removed, followed by extension.
std::string beside(const std::string& name, std::string_view extension) {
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
  return derive_names(arguments, program.input_extension);
}

input_file open_converter_input(const converter_names& names, const converter_program& program) {
  int error = 0;
  input_file file = open_input(names.input_name, error, names.input_typed);
  if (!file.is_open()) stop_with_message(program.open_failure);
  return file;
}
