// zmsamples: writes sample models as DXF drawings and ASCII scene files for the converters, and
// as OBJ and binary STL for zmimport; with --zm the larger ready-made ZM objects instead.
//   zmsamples [-o DIR] [--zm] [--replace] [torus|sphere|cube|all]...
// It prints the path of every file it writes. A file there already that holds other bytes is
// replaced only with --replace; one that holds the same is left as it is.

#include <string>
#include <vector>

#include "common/console.h"
#include "common/files.h"
#include "common/names.h"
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

struct sample_file {
  std::string path;
  std::string bytes;
};

// What the file at path holds now: false where there is none that can be read.
bool existing_bytes(const std::string& path, std::vector<unsigned char>& bytes) {
  int error = 0;
  input_file file = open_entry(path, error, path);
  return file.is_open() && file.read_all(bytes) == 0;
}

// True when dir exists but is no folder (a file), so that no sample can go into it.
bool exists_but_not_a_folder(const std::string& dir) {
  int error = 0;
  return open_entry(dir, error, dir).is_open() && !open_entry(dir + "/.", error).is_open();
}

// Refuses, before anything is written, a file that holds other bytes than its sample.
void refuse_replacing(const std::vector<sample_file>& files) {
  for (const sample_file& file : files) {
    std::vector<unsigned char> old;
    if (existing_bytes(file.path, old) &&
        std::string_view(reinterpret_cast<const char*>(old.data()), old.size()) != file.bytes)
      tool_fail(resolve_for_writing(file.path, file.path),
                "exists and differs from the sample; --replace replaces it");
  }
}

// Writes one file, unless it holds its bytes already, and prints its path; a failure ends the
// run with its line.
void write_sample_file(const sample_file& file) {
  std::vector<unsigned char> old;
  const bool same =
      existing_bytes(file.path, old) &&
      std::string_view(reinterpret_cast<const char*>(old.data()), old.size()) == file.bytes;
  if (!same)
    if (int error = write_file_atomically(file.path, file.bytes.data(), file.bytes.size()))
      tool_fail(file.path, error);
  console_line(file.path);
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
  bool replace = false;
  std::vector<std::string> given;
  tool_add_output(app, dir, "the directory to write into (default: here)")->type_name("DIR");
  app.add_flag("--zm", zm, "ready-made ZM objects instead (TORUS.ZM has 30,000 faces)");
  app.add_flag("--replace", replace,
               "replace files there that differ from the samples (by default they are kept, and "
               "nothing is written)");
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
  if (exists_but_not_a_folder(dir)) tool_fail(dir, "not a folder: give -o DIR");
  make_directories(dir);  // a failure shows when writing
  tool_working_on(dir);

  std::vector<sample_file> files;
  for (const std::string& name : chosen_models(given)) {
    if (zm) {
      const std::vector<unsigned char> bytes = write_zm_object(*ready_made_object(name));
      files.push_back({dir + "/" + upper_string(name) + ".ZM", {bytes.begin(), bytes.end()}});
      continue;
    }
    sample_model model = *make_sample(name);
    files.push_back({dir + "/" + model.name + ".DXF", dxf_text(model)});
    files.push_back({dir + "/" + model.name + ".ASC", asc_text(model)});
    files.push_back({dir + "/" + model.name + ".OBJ", sample_obj_text(model)});
    files.push_back({dir + "/" + model.name + ".STL", stl_bytes(model)});
  }
  if (!replace) refuse_replacing(files);
  for (const sample_file& file : files) write_sample_file(file);
  end_program(0);
}
