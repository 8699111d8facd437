#include "tools/output_names/output_names.h"

#include <sys/stat.h>

#include "common/names.h"

std::string with_extension(std::string_view name, std::string_view extension) {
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
  struct stat in, out;
  if (stat(resolve_for_reading(input).c_str(), &in) != 0) return false;
  if (stat(resolve_for_writing(output, output_typed).c_str(), &out) != 0) return false;
  return in.st_dev == out.st_dev && in.st_ino == out.st_ino;
}
