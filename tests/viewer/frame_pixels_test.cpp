// Whole frames pinned by their hashes over most of a rotation cycle, on every processor path: the
// objects made to stress the filler and clipper (huge triangles crossing every edge of the
// drawable rectangle, slivers, spikes reaching far past the screen from a small core, normals
// that put map coordinates at and past the rim of the map).

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "format/shape_objects.h"
#include "tests/support/path_cases.h"
#include "tests/support/viewer_fixtures.h"

using namespace zm::format;
using namespace zm::viewer;
using namespace zm::test_support;

namespace {

class object_maker {
 public:
  explicit object_maker(std::uint32_t seed) : random_(seed) {}

  // Values low to high from the generator's raw output, the same on every platform.
  int pick(int low, int high) {
    return low + static_cast<int>(random_() % static_cast<std::uint32_t>(high - low + 1));
  }
  zm_triple point(int reach) {
    const int x = pick(-reach, reach), y = pick(-reach, reach), z = pick(-reach, reach);
    return {s16(x), s16(y), s16(z)};
  }
  // A random direction of length about 256, as stored normals are; now and then a longer
  // one, whose map coordinates run past the map's rim and wrap.
  // Near one of the corners of the cube from -reach to reach, which come closest to the eye.
  zm_triple cube_corner(int reach) {
    zm_triple p;
    for (std::int16_t& c : p) c = s16((pick(0, 1) ? reach : -reach) + pick(-reach / 8, reach / 8));
    return p;
  }
  zm_triple normal() {
    const double x = pick(-1000, 1000);
    const double y = pick(-1000, 1000);
    const double z = pick(-1000, 1000);
    const double length = std::sqrt(x * x + y * y + z * z) + 1;
    const double scale = (pick(0, 9) == 0 ? 400 : 256) / length;
    return {s16(static_cast<int>(x * scale)), s16(static_cast<int>(y * scale)),
            s16(static_cast<int>(z * scale))};
  }
  void add_face(zm_object& object, zm_triple a, zm_triple b, zm_triple c) {
    const auto first = static_cast<std::uint16_t>(object.vertices.size());
    object.vertices.insert(object.vertices.end(), {a, b, c});
    object.face_indices.insert(
        object.face_indices.end(),
        {first, static_cast<std::uint16_t>(first + 1), static_cast<std::uint16_t>(first + 2)});
    object.face_normals.push_back(normal());
    ++object.face_count;
  }

 private:
  static std::int16_t s16(int value) { return static_cast<std::int16_t>(value); }
  std::mt19937 random_;
};

zm_object empty_object() { return triangle_object({}, {}, {}); }

// Big triangles through the whole view, many of them cut by three or four edges.
zm_object scattered_triangles() {
  object_maker make(1);
  zm_object object = empty_object();
  for (int f = 0; f < 300; ++f) {
    const zm_triple a = make.cube_corner(1000), b = make.cube_corner(1000), c = make.point(1000);
    make.add_face(object, a, b, c);
  }
  return object;
}

// Long triangles a pixel or two wide.
zm_object slivers() {
  object_maker make(2);
  zm_object object = empty_object();
  for (int f = 0; f < 400; ++f) {
    const zm_triple a = make.point(1000), b = make.point(1000);
    const int s = make.pick(0, 16);
    zm_triple c;
    for (int k = 0; k < 3; ++k)
      c[k] = static_cast<std::int16_t>(a[k] + (b[k] - a[k]) * s / 16 + make.pick(-6, 6));
    make.add_face(object, a, b, c);
  }
  return object;
}

// A small core with spikes reaching far past every edge of the screen.
zm_object spikes() {
  object_maker make(3);
  zm_object object = empty_object();
  for (int f = 0; f < 300; ++f) {
    const zm_triple a = make.point(40), b = make.point(40), c = make.point(2000);
    make.add_face(object, a, b, c);
  }
  return object;
}

}  // namespace

TEST(FramePixels, ManyFramesOfEachObjectStayExact) {
  struct example {
    const char* what;
    zm_object object;
    std::uint64_t hash;
  };
  const example examples[] = {
      {"cube", cube_object(50), 0x64b4a333d955e59b},
      {"sphere", sphere_object(100, 40, 26), 0xf9212ed1a9fb1f29},
      {"torus", sample_torus_object(70, 30, 150, 100), 0xb9b781ace3d3ee37},
      {"scattered triangles", scattered_triangles(), 0x41c201e3289e9bd1},
      {"slivers", slivers(), 0x34db75aeb5f2de8f},
      {"spikes", spikes(), 0xb0a91e032722f17a},
  };
  on_each_path([&](const processor_paths&) {
    for (const example& e : examples) {
      show_state state;
      start_for_test(state, e.object, 1);
      std::uint64_t h = 14695981039346656037ull;
      for (int frame = 0; frame < 256; ++frame) {
        draw_frame(state);
        h = hash_bytes(state.back_buffer.data(), state.back_buffer.size(), h);
        std::fill(state.back_buffer.begin(), state.back_buffer.end(), std::uint8_t{0});
        advance_angles(state);
      }
      EXPECT_EQ(h, e.hash) << e.what << std::hex << " 0x" << h;
    }
  });
}
