// Any bytes as a ZM file for the viewer: loading from memory, then a few frames of the whole
// pipeline (culling, rotation and projection, depth order, the clipped triangle filler) at
// angles taken from the input. A file the viewer refuses must stop with run-time error 100
// or its one line (status 1).

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "common/console.h"
#include "tests/support/stop_as_exception.h"
#include "viewer/display.h"
#include "viewer/frame_loop.h"
#include "viewer/load_object.h"
#include "viewer/trig_tables.h"

using namespace zm::common;
using namespace zm::viewer;
using namespace zm::test_support;

namespace {

show_state& shared_state() {  // the tables that do not depend on the object, built once
  static show_state* state = [] {
    auto* s = new show_state;
    build_ring_tables(s->rings);
    s->phong_map.assign(MAP_BYTES, 0);
    build_phong_map(s->rings, s->phong_map.data());
    s->back_buffer.assign(SCREEN_BYTES, 0);
    return s;
  }();
  return *state;
}

std::uint32_t input_hash(const std::uint8_t* data, std::size_t size) {
  std::uint32_t h = 2166136261u;
  for (std::size_t i = 0; i < size; ++i) h = (h ^ data[i]) * 16777619u;
  return h;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static stops_as_exception stops;
  console_open(console_mode::capture);
  show_state& state = shared_state();
  try {
    load_object_bytes(std::vector<unsigned char>(data, data + size), state.object);
  } catch (const program_stopped& stop) {
    if (stop.status != 1 && stop.status != 100) std::abort();
    return 0;
  }
  const std::uint32_t h = input_hash(data, size);
  state.angle_x = static_cast<std::int16_t>(h % ANGLE_STEPS);
  state.angle_y = static_cast<std::int16_t>((h >> 9) % ANGLE_STEPS);
  state.angle_z = static_cast<std::int16_t>((h >> 18) % ANGLE_STEPS);
  for (int frame = 0; frame < 3; ++frame) {
    draw_frame(state);
    std::fill(state.back_buffer.begin(), state.back_buffer.end(), 0);
    advance_angles(state);
  }
  return 0;
}
