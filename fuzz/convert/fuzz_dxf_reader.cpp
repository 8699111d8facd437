// Any bytes as a DXF drawing, read from memory through FACECONV's reader, then its face
// normals and the object written to memory. A drawing the program refuses must stop with one
// of its own ends: a message (status 1), 106 for a malformed group code, 201 for a code out
// of range or a full table.

#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "common/console.h"
#include "common/text_reader.h"
#include "convert/dxf_reader.h"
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
  mesh.corners_per_face = 4;
  try {
    read_drawing(in, mesh);
  } catch (const program_stopped& stop) {
    if (stop.status != 1 && stop.status != 106 && stop.status != 201) std::abort();
    return 0;
  }
  check_converted_object(mesh);
  return 0;
}
