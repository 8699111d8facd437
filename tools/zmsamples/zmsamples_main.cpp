// zmsamples: writes sample models as DXF drawings and ASCII scene files for the converters, and
// as OBJ and binary STL for zmimport.
//   zmsamples [-o DIR] [torus|sphere|cube|all]...

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "common/files.h"
#include "tools/zmsamples/exchange_formats.h"
#include "tools/zmsamples/sample_models.h"

namespace {

constexpr const char* USAGE = "Usage: zmsamples [-o DIR] [torus|sphere|cube|all]...";

int fail(const std::string& line) {
  std::fprintf(stderr, "%s\n", line.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  std::string dir = ".";
  std::vector<std::string> names;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--help") {
      std::printf("%s\n", USAGE);
      return 0;
    }
    if (arg == "-o") {
      if (++i == argc) return fail(USAGE);
      dir = argv[i];
    } else if (arg == "all") {
      names.insert(names.end(), SAMPLE_NAMES.begin(), SAMPLE_NAMES.end());
    } else if (make_sample(arg)) {
      names.push_back(arg);
    } else {
      return fail("Unknown model \"" + arg + "\". " + USAGE);
    }
  }
  if (names.empty()) names.assign(SAMPLE_NAMES.begin(), SAMPLE_NAMES.end());
  std::error_code ignored;
  std::filesystem::create_directories(dir, ignored);  // a failure shows when writing

  for (const std::string& name : names) {
    sample_model model = *make_sample(name);
    const std::pair<const char*, std::string> files[] = {{".DXF", dxf_text(model)},
                                                         {".ASC", asc_text(model)},
                                                         {".OBJ", obj_text(model)},
                                                         {".STL", stl_bytes(model)}};
    for (const auto& [extension, text] : files) {
      std::string path = dir + "/" + model.name + extension;
      if (write_file_atomically(path, text.data(), text.size()) != 0)
        return fail("Could not write " + path + ".");
      std::printf("%s\n", path.c_str());
    }
  }
  return 0;
}
