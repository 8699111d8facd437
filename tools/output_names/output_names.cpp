/*
 * Derives and checks the names a tool reads and writes, working on them as text; only
 * output_is_input leaves its answer to same_file. Directories may contain dots, so each function
 * looks for an extension in the last path component alone.
 */
#include "tools/output_names/output_names.h"

#include <array>
#include <utility>

#include "common/files.h"
#include "common/text.h"

namespace zm::tools::output_names {

using namespace zm::common;

namespace {

// The kinds of file the tools read or write, by extension.
constexpr std::array<std::pair<std::string_view, std::string_view>, 15> KNOWN_KINDS = {{
    {".ZM", "a ZM object"},
    {".OBJ", "an OBJ model"},
    {".STL", "an STL model"},
    {".PLY", "a PLY model"},
    {".OFF", "an OFF model"},
    {".GLTF", "a glTF model"},
    {".GLB", "a glTF model"},
    {".DXF", "a DXF drawing"},
    {".ASC", "a 3D Studio ASCII scene"},
    {".PNG", "a PNG picture"},
    {".GIF", "a GIF picture"},
    {".JPG", "a JPEG picture"},
    {".JPEG", "a JPEG picture"},
    {".RAW", "raw frames"},
    {".JSON", "a JSON text"},
}};

// The extension of the last path component, with its dot; empty where it has none.
std::string_view last_extension(std::string_view name) {
  const std::size_t slash = name.rfind('/');
  const std::size_t component = slash == std::string_view::npos ? 0 : slash + 1;
  const std::size_t dot = name.rfind('.');
  // The dot must come after the component's first character: "a.b/cube" and ".obj" have no
  // extension, "a/cube.obj" has ".obj".
  return dot != std::string_view::npos && dot > component ? name.substr(dot) : std::string_view();
}

}  // namespace

std::string zm_input_name(std::string_view typed) {
  std::string name = upper_string(typed);
  const std::size_t slash = name.rfind('/');
  // Here a dot anywhere in the last component counts, even a leading one: ".cube" becomes ".CUBE",
  // while "a.b/cube" becomes "A.B/CUBE.ZM".
  if (name.find('.', slash == std::string::npos ? 0 : slash + 1) == std::string::npos)
    name += ".ZM";
  return name;
}

std::string output_kind_problem(std::string_view name, std::string_view extension,
                                std::string_view written) {
  const std::string given = upper_string(last_extension(name));
  // Must come before the search, because the wanted extension can itself be in the table and would
  // be refused there. Both sides are upper-cased, so ".Obj" passes for ".obj".
  if (given == upper_string(extension)) return {};
  for (const auto& [known, kind] : KNOWN_KINDS)
    if (given == known)
      return "a " + std::string(last_extension(name)) + " name is for " + std::string(kind) +
             ", not " + std::string(written) + ": name it " + std::string(extension);
  return {};
}

std::string output_with_extension(std::string_view name, std::string_view extension) {
  std::size_t component = name.rfind('/');
  component = component == std::string_view::npos ? 0 : component + 1;
  std::size_t dot = name.rfind('.');
  std::string out(name);
  // Only the last extension is cut: "cube.v2.zm" gives "cube.v2.obj", and ".zm" keeps its name and
  // gives ".zm.obj".
  if (dot != std::string_view::npos && dot > component) out.resize(dot);
  out += extension;
  return out;
}

bool output_is_input(const std::string& output, const std::string& input,
                     std::string_view output_typed) {
  return same_file(input, output, {}, output_typed);
}

}  // namespace zm::tools::output_names
