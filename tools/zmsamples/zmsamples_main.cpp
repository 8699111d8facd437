// zmsamples: writes sample models as DXF drawings and ASCII scene files for the converters, and
// as OBJ and binary STL for zmimport; with --zm the larger ready-made ZM objects instead.
//   zmsamples [-o DIR] [--zm] [torus|sphere|cube|all]...
// It prints the path of every file it writes.

#include <string>
#include <vector>

#include "common/console.h"
#include "common/files.h"
#include "common/runtime_error.h"
#include "common/text.h"
#include "format/shape_objects.h"
#include "format/zm.h"
#include "tools/command_line/command_line.h"
#include "tools/zmsamples/exchange_formats.h"
#include "tools/zmsamples/sample_models.h"

namespace zm::tools::zmsamples {

using namespace zm::common;
using namespace zm::format;
using namespace zm::tools::command_line;
using namespace zm::tools::model_writers;

namespace {

// Writes one file and prints its path; a failure ends the run with its line.
void write_sample_file(const std::string& path, const void* bytes, std::size_t size) {
  if (int error = write_file_atomically(path, bytes, size)) tool_fail(path, error);
  console_line(path);
}

// The models named on the command line ("all" for every one; none also means every one).
std::vector<std::string> chosen_models(const std::vector<std::string>& given) {
  std::vector<std::string> names;
  for (const std::string& name : given) {
    if (name == "all")
      names.insert(names.end(), SAMPLE_NAMES.begin(), SAMPLE_NAMES.end());
    else
      names.push_back(name);
  }
  if (names.empty()) names.assign(SAMPLE_NAMES.begin(), SAMPLE_NAMES.end());
  return names;
}

}  // namespace

}  // namespace zm::tools::zmsamples

using namespace zm::common;
using namespace zm::format;
using namespace zm::tools::command_line;
using namespace zm::tools::model_writers;
using namespace zm::tools::zmsamples;

int main(int argc, char** argv) {
  start_program();
  CLI::App app{
      "Writes the sample models: as DXF, 3D Studio ASCII, OBJ and STL, or with --zm as "
      "larger ready-made ZM objects.",
      "zmsamples"};
  tool_setup(app);
  std::string dir = ".";
  bool zm = false;
  std::vector<std::string> given;
  tool_add_output(app, dir, "the directory to write into (default: here)")->type_name("DIR");
  app.add_flag("--zm", zm, "ready-made ZM objects instead (TORUS.ZM has 30,000 faces)");
  CLI::Validator known_model(
      [](std::string& name) {
        return name == "all" || make_sample(name) ? std::string()
                                                  : name + " is not torus, sphere, cube or all";
      },
      "");
  app.add_option("MODEL", given, "torus, sphere, cube or all (default all)")
      ->type_name("")
      ->check(known_model);
  tool_parse(app, argc, argv);
  if (tool_to_stdout(dir)) tool_fail(dir, "the samples are several files: give -o DIR");
  make_directories(dir);  // a failure shows when writing
  tool_working_on(dir);

  for (const std::string& name : chosen_models(given)) {
    if (zm) {
      const std::vector<unsigned char> bytes = write_zm_object(*ready_made_object(name));
      write_sample_file(dir + "/" + upper_string(name) + ".ZM", bytes.data(), bytes.size());
      continue;
    }
    sample_model model = *make_sample(name);
    const std::pair<const char*, std::string> files[] = {{".DXF", dxf_text(model)},
                                                         {".ASC", asc_text(model)},
                                                         {".OBJ", sample_obj_text(model)},
                                                         {".STL", stl_bytes(model)}};
    for (const auto& [extension, text] : files)
      write_sample_file(dir + "/" + model.name + extension, text.data(), text.size());
  }
  end_program(0);
}
