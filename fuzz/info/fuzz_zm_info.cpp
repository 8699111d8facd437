// Any bytes that read as a ZM object are examined and reported without a fault, and what the
// report counts stays within the object.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "format/zm.h"
#include "tools/zminfo/health_report.h"
#include "tools/zminfo/object_health.h"

using namespace zm::format;
using namespace zm::tools::zminfo;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<unsigned char> bytes(data, data + size);
  zm_object object;
  if (read_zm_object(bytes, object) != zm_read_result::ok) return 0;
  object_health health = examine_object(bytes, object);
  std::size_t faces = health.bad_index_faces + health.repeating_faces;
  for (const part_health& part : health.parts) {
    faces += part.faces;
    if (part.faces == 0 || part.flat_faces > part.faces || part.duplicate_faces >= part.faces)
      std::abort();
  }
  if (has_flag(object.flags, FLAG_FACES) && faces != object.face_count) std::abort();
  if (health.wfix.reached > object.face_count) std::abort();
  health_text("F.ZM", object, health);
  health_json("F.ZM", object, health);
  return 0;
}
