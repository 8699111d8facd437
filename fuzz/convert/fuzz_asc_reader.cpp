// Any bytes as an ASCII scene file, read from memory through TRICONV's reader, then its face
// normals and the object written to memory. A file the program refuses must stop with its
// one line and status 1.

#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "common/console.h"
#include "common/text_reader.h"
#include "convert/asc_reader.h"
#include "fuzz/convert/converted_object.h"
#include "tests/support/stop_as_exception.h"

using namespace zm::common;
using namespace zm::format;
using namespace zm::convert;
using namespace zm::test_support;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static stops_as_exception stops;
  console_open(console_mode::capture);
  text_reader in(std::string_view(reinterpret_cast<const char*>(data), size));
  converter_mesh mesh;
  try {
    read_mesh(in, mesh);
  } catch (const program_stopped& stop) {
    if (stop.status != 1) std::abort();
    return 0;
  }
  if (mesh.corners_per_face != 3 || mesh.mesh_faces.size() > MAX_COUNT ||
      mesh.mesh_vertices.size() > MAX_COUNT)
    std::abort();
  check_converted_object(mesh);
  return 0;
}
