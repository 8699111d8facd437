// zmsamples: writes sample models as DXF drawings and ASCII scene files for the converters, and
// as OBJ and binary STL for zmimport; with --zm the larger ready-made ZM objects instead.
//   zmsamples [-o DIR] [--zm] [torus|sphere|cube|all]...

#include <cstdio>
#include <string>
#include <vector>

#include "common/files.h"
#include "common/text.h"
#include "format/zm.h"
#include "tools/zmsamples/exchange_formats.h"
#include "tools/zmsamples/sample_models.h"
#include "tools/zmsamples/shape_objects.h"

namespace {

constexpr const char* USAGE = "Usage: zmsamples [-o DIR] [--zm] [torus|sphere|cube|all]...";

int fail(const std::string& line) {
  std::fprintf(stderr, "%s\n", line.c_str());
  return 1;
}

// Writes one file and prints its path; false (after the line saying so) where it fails.
bool write_sample_file(const std::string& path, const void* bytes, std::size_t size) {
  if (write_file_atomically(path, bytes, size) != 0) {
    fail("Could not write " + path + ".");
    return false;
  }
  std::printf("%s\n", path.c_str());
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::string dir = ".";
  std::vector<std::string> names;
  bool zm = false;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--help") {
      std::printf("%s\n", USAGE);
      return 0;
    }
    if (arg == "--zm") {
      zm = true;
    } else if (arg == "-o") {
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
  make_directories(dir);  // a failure shows when writing

  for (const std::string& name : names) {
    if (zm) {
      const std::vector<unsigned char> bytes = write_zm_object(*ready_made_object(name));
      if (!write_sample_file(dir + "/" + upper_string(name) + ".ZM", bytes.data(), bytes.size()))
        return 1;
      continue;
    }
    sample_model model = *make_sample(name);
    const std::pair<const char*, std::string> files[] = {{".DXF", dxf_text(model)},
                                                         {".ASC", asc_text(model)},
                                                         {".OBJ", sample_obj_text(model)},
                                                         {".STL", stl_bytes(model)}};
    for (const auto& [extension, text] : files) {
      if (!write_sample_file(dir + "/" + model.name + extension, text.data(), text.size()))
        return 1;
    }
  }
  return 0;
}
