#include "tools/output_names/output_names.h"

#include "common/files.h"

namespace zm::tools::output_names {

using namespace zm::common;

std::string output_with_extension(std::string_view name, std::string_view extension) {
  std::size_t component = name.rfind('/');
  component = component == std::string_view::npos ? 0 : component + 1;
  std::size_t dot = name.rfind('.');
  std::string out(name);
  if (dot != std::string_view::npos && dot > component) out.resize(dot);
  out += extension;
  return out;
}

bool output_is_input(const std::string& output, const std::string& input,
                     std::string_view output_typed) {
  return same_file(input, output, {}, output_typed);
}

}  // namespace zm::tools::output_names
