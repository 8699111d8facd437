/*
 * Takes an object built in memory through the viewer's own loading by first writing it out as
 * bytes, so tests need no file on disk. start_for_test adds the display settings and the start-up
 * that follows loading.
 */
#include "tests/support/viewer_fixtures.h"

#include "common/console.h"
#include "viewer/display_headless.h"
#include "viewer/load_object.h"

namespace zm::test_support {

using namespace zm::common;
using namespace zm::format;
using namespace zm::viewer;

zm_object triangle_object(const std::vector<zm_triple>& vertices,
                          const std::vector<std::uint16_t>& indices,
                          const std::vector<zm_triple>& normals) {
  zm_object object;
  object.flags = FLAG_VERTICES | FLAG_FACES | FLAG_FACE_NORMALS;
  object.vertices = vertices;
  object.vertices_per_face = 3;
  object.face_indices = indices;
  // Three indices make a face, so 12 indices give 4 faces; normals are expected to match that
  // count.
  object.face_count = indices.size() / 3;
  object.face_normals = normals;
  return object;
}

viewer_object load_for_test(const zm_object& object) {
  console_open(console_mode::capture);
  viewer_object loaded;
  load_object_bytes(write_zm_object(object), loaded);
  return loaded;
}

void start_for_test(show_state& state, const zm_object& object, std::uint32_t frames) {
  headless_reset();
  headless_set_escape_after(frames);
  state.object = load_for_test(object);
  start_after_loading(state);
}

std::uint64_t hash_bytes(const std::uint8_t* bytes, std::size_t size, std::uint64_t seed) {
  std::uint64_t h = seed;
  // The multiplication wraps modulo 2^64. Passing an earlier result as seed continues that hash,
  // as if the two blocks were one, and a size of 0 returns the seed.
  for (std::size_t i = 0; i < size; ++i) {
    h ^= bytes[i];
    h *= 1099511628211ull;
  }
  return h;
}

}  // namespace zm::test_support
