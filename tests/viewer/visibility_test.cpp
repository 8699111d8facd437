#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "tests/support/path_cases.h"
#include "tests/support/reference_projection.h"
#include "tests/support/viewer_fixtures.h"
#include "viewer/fixed_point.h"
#include "viewer/geometry.h"
#include "viewer/phong.h"
#include "viewer/visibility.h"

using namespace zm::format;
using namespace zm::viewer;
using namespace zm::test_support;

namespace {

// An object as loaded, of count vertices and faces, all zero, every face (0, 1, 2) unless set
// otherwise.
viewer_object blank_object(int vertices, int faces) {
  std::vector<std::uint16_t> indices(3 * static_cast<std::size_t>(faces));
  for (std::size_t i = 0; i < indices.size(); ++i) indices[i] = static_cast<std::uint16_t>(i % 3);
  const auto zeros = [](int count) {
    return std::vector<zm_triple>(static_cast<std::size_t>(count), zm_triple{0, 0, 0});
  };
  return load_for_test(triangle_object(zeros(vertices), indices, zeros(faces)));
}

const vec3 VIEW{0, 0, 1};
const vec3 U{512, 0, 0};
const vec3 V{0, 512, 0};

// The face indices in the order draw_faces would draw them.
std::vector<int> drawing_order(const viewer_object& object) {
  std::vector<int> order;
  for (int n = 0; n < object.sorted_count; ++n)
    order.push_back(
        object
            .draw_records[static_cast<std::size_t>(object.draw_order[static_cast<std::size_t>(n)])]
            .face);
  return order;
}

// The culling and the gathering of the front faces' records; their count.
int front_faces(viewer_object& object, const vec3& view) {
  cull_faces(object, view);
  return gather_front_faces(object);
}

}  // namespace

TEST(CullFaces, CullsUnlessTheRawDotReaches512) {
  // With view_vector (0, 0, 1) the raw dot product is the normal's z.
  const std::int32_t zs[] = {-512, 0, 1, 511, 512, 1024};
  const bool visible[] = {false, false, false, false, true, true};
  viewer_object object = blank_object(3, 6);
  for (int f = 0; f < 6; ++f) object.face_normals[static_cast<std::size_t>(f)] = {0, 0, zs[f]};
  ASSERT_EQ(front_faces(object, VIEW), 2);
  EXPECT_EQ(object.draw_records[0].face, 4);
  EXPECT_EQ(object.draw_records[1].face, 5);
  for (int f = 0; f < 6; ++f) {
    viewer_object one = blank_object(3, 1);
    one.face_normals[0] = {0, 0, zs[f]};
    EXPECT_EQ(front_faces(one, VIEW), visible[f] ? 1 : 0) << zs[f];
  }
}

TEST(CullFaces, FrontFacesAsTheScaledDotTellsWhereProductsWrap) {
  // Faces are tested eight or four at a time and the rest one by one: normals over the whole
  // 32-bit range, whose products and sums wrap, and (where view z is 1) raw dots of 511 and
  // 512.
  const vec3 views[] = {{0, 0, 1}, {-3, 5, -7}, {1, 1, 1}, {-377, 201, 400}};
  std::mt19937 random(5);
  const auto any = [&] { return static_cast<std::int32_t>(random()); };
  for (int round = 0; round < 16; ++round) {
    const vec3& view = views[round % 4];
    const int count = 8 * 4 + round;
    viewer_object object = blank_object(3, count);
    std::vector<int> expected;
    for (int f = 0; f < count; ++f) {
      vec3& n = object.face_normals[static_cast<std::size_t>(f)];
      n = {any(), any(), any()};
      if (view.z == 1 && f % 3 == 1)  // the raw dot made 511 or 512 by the normal's z
        n.z = sub32(f % 2 ? 511 : 512, add32(mul32(n.x, view.x), mul32(n.y, view.y)));
      if (scaled_dot(n, view) > 0) expected.push_back(f);
    }
    on_each_path([&](const processor_paths&) {
      const int visible = front_faces(object, view);
      std::vector<int> faces;
      for (int r = 0; r < visible; ++r)
        faces.push_back(object.draw_records[static_cast<std::size_t>(r)].face);
      EXPECT_EQ(faces, expected) << round;
    });
  }
}

TEST(GatherFrontFaces, KeysAndTrianglesFromTheFirstThreeCornersOfEachFrontFace) {
  // Faces of four indices (the fourth is not part of the triangle), any depths and corners, and
  // front faces in runs (whole bytes of front_bits and parts) and scattered, on every path.
  std::mt19937 random(11);
  for (int round = 0; round < 8; ++round) {
    const int vertex_count = 50, count = 8 * 4 + round % 4 * 3;
    viewer_object object = blank_object(vertex_count, count);
    for (int w = 0; w < vertex_count; ++w) {
      const auto i = static_cast<std::size_t>(w);
      object.vertex_depths[i] = static_cast<std::uint16_t>(random());
      object.vertex_corners[i] = {
          static_cast<std::int16_t>(random()), static_cast<std::int16_t>(random()),
          static_cast<std::int16_t>(random() & 0xFF), static_cast<std::int16_t>(random() & 0xFF)};
    }
    std::vector<int> expected;
    for (int f = 0; f < count; ++f) {
      const auto i = static_cast<std::size_t>(f);
      std::uint16_t corners[4];
      for (int c = 0; c < 4; ++c) corners[c] = static_cast<std::uint16_t>(random() % 50);
      object.faces[i] = {corners[0], corners[1], corners[2], corners[3]};
      const bool front = round % 2 ? random() % 2 == 0 : (f / 12) % 2 == 0;
      object.face_normals[i] = {0, 0, front ? 512 : -512};
      if (front) expected.push_back(f);
    }
    on_each_path([&](const processor_paths&) {
      object.record_corners.assign(object.record_corners.size(), {});
      const int visible = front_faces(object, VIEW);
      ASSERT_EQ(visible, static_cast<int>(expected.size()));
      for (int r = 0; r < visible; ++r) {
        const auto i = static_cast<std::size_t>(r);
        const viewer_face& face = object.faces[static_cast<std::size_t>(expected[i])];
        EXPECT_EQ(object.draw_records[i].face, expected[i]) << round;
        const auto depth = [&](int c) {
          return object.vertex_depths[face[static_cast<std::size_t>(c)]];
        };
        EXPECT_EQ(object.draw_records[i].depth_key,
                  static_cast<std::uint16_t>(depth(0) + depth(1) + depth(2)))
            << round << " " << r;
        for (int c = 0; c < 3; ++c) {
          const triangle_corner& got = object.record_corners[i][static_cast<std::size_t>(c)];
          const triangle_corner& want = object.vertex_corners[face[static_cast<std::size_t>(c)]];
          EXPECT_TRUE(got.x == want.x && got.y == want.y && got.u == want.u && got.v == want.v)
              << round << " " << r << " " << c;
        }
      }
    });
  }
}

TEST(ProjectVertices, MapCoordinatesFromTheVertexNormals) {
  struct example {
    std::int32_t product;  // the scaled dot with u_vector (512, 0, 0): the normal's x
    std::int16_t coordinate;
  };
  // (product >> 2) + 128, modulo 256: 512 gives 256, stored as 0.
  const example examples[] = {{512, 0},  {-512, 0}, {0, 128},   {4, 129},
                              {-4, 127}, {-1, 127}, {511, 255}, {300, 203}};
  for (const example& e : examples) {
    viewer_object object = blank_object(3, 1);
    object.face_normals[0] = {0, 0, 512};
    object.vertex_normals[0] = {e.product, 0, 0};
    object.vertex_normals[1] = {0, e.product, 0};
    object.vertex_normals[2] = {e.product, e.product, 0};
    project_vertices(object, build_rotation(0, 0, 0), U, V);
    const std::vector<triangle_corner>& c = object.vertex_corners;
    EXPECT_EQ(c[0].u, e.coordinate) << e.product;
    EXPECT_EQ(c[0].v, 128) << e.product;
    EXPECT_EQ(c[1].u, 128) << e.product;
    EXPECT_EQ(c[1].v, e.coordinate) << e.product;
    EXPECT_EQ(c[2].u, e.coordinate) << e.product;
    EXPECT_EQ(c[2].v, e.coordinate) << e.product;
  }
}

// Projects the object's vertices on every path and checks each against transform_vertices, whose
// divisions are the reference: depth, screen point and map coordinates.
void expect_projected_as_transformed(viewer_object& object, const rotation_matrix& m, const vec3& u,
                                     const vec3& v, int round) {
  const int count = object.vertex_count;
  std::vector<vec3> view(static_cast<std::size_t>(count));
  std::vector<screen_point> screen(static_cast<std::size_t>(count));
  const std::vector<std::uint8_t> used(static_cast<std::size_t>(count), 1);
  transform_vertices(object.vertices.data(), view.data(), screen.data(), used.data(), count, 0, 0,
                     object.depth_offset, m);
  const auto map = [](std::int32_t dot) { return ((dot >> 2) + 128) & 0xFF; };
  on_each_path([&](const processor_paths&) {
    object.vertex_depths.assign(object.vertex_depths.size(), 0x5555);
    project_vertices(object, m, u, v);
    for (int w = 0; w < count; ++w) {
      const auto i = static_cast<std::size_t>(w);
      const triangle_corner& c = object.vertex_corners[i];
      const vec3& n = object.vertex_normals[i];
      const auto where = [&] { return std::to_string(round) + " " + std::to_string(w); };
      EXPECT_EQ(object.vertex_depths[i], static_cast<std::uint16_t>(view[i].z)) << where();
      EXPECT_EQ(c.x, screen[i].x) << where();
      EXPECT_EQ(c.y, screen[i].y) << where();
      EXPECT_EQ(c.u, map(scaled_dot(n, u))) << where();
      EXPECT_EQ(c.v, map(scaled_dot(n, v))) << where();
    }
  });
}

TEST(ProjectVertices, AsTransformVerticesOverThe32BitRange) {
  // Vertices are projected eight or four at a time and the rest one by one. Points, normals
  // and matrices over the whole 32-bit range (products wrap, and x 256 and the divisor take any
  // value), small ones as objects in view have, view z of 0, and groups of four mixing both.
  std::mt19937 random(9);
  const auto any = [&] { return static_cast<std::int32_t>(random()); };
  const auto small = [&] { return static_cast<std::int32_t>(random() % 2001) - 1000; };
  for (int round = 0; round < 60; ++round) {
    const int count = 8 * 3 + 4 + round % 4;
    viewer_object object = blank_object(count, 1);
    rotation_matrix m = build_rotation(any() & 511, any() & 511, any() & 511);
    if (round % 2) std::generate(m.begin(), m.end(), any);
    for (int w = 0; w < count; ++w) {
      const auto i = static_cast<std::size_t>(w);
      const bool wide = round % 3 == 2 ? random() % 8 == 0 : round % 2 == 1;
      object.vertices[i] = wide ? vec3{any(), any(), any()} : vec3{small(), small(), small()};
      if (w % 5 == 0) object.vertices[i] = {small(), small(), 0};  // view z 0 when unrotated
      object.vertex_normals[i] = {any(), any(), any()};
    }
    object.depth_offset = round % 3 ? small() : any();
    if (round % 4 == 2) {
      m = build_rotation(0, 0, 0);
      object.depth_offset = 0;
    }
    const vec3 u{any(), any(), any()}, v{small(), small(), small()};
    expect_projected_as_transformed(object, m, u, v, round);
  }
}

TEST(ProjectVertices, QuotientsAtTheEdgesOfExactFloats) {
  // Unrotated, x 256 over the view z: numerators and divisors about 2^24, where a float
  // division stops being exact, and 25166336 / 3 = 8388778.67, which a float rounds up to the
  // next integer. Each in a group of eight, in one of four and alone in the last.
  const vec3 points[] = {{65536, -65536, 1 << 24},
                         {-65536, 65536, -(1 << 24)},
                         {65535, 65537, (1 << 24) - 1},
                         {65536, 1, (1 << 24) + 1},
                         {98306, -98306, 3},
                         {-98306, 98306, -3},
                         {65536, 65536, 1},
                         {1, -1, 1 << 24}};
  for (const int count : {8, 12, 13}) {
    for (const vec3& p : points) {
      viewer_object object = blank_object(count, 1);
      for (int w = 0; w < count; ++w) object.vertices[static_cast<std::size_t>(w)] = {1, 2, 300};
      object.vertices[static_cast<std::size_t>(count - 1)] = p;
      expect_projected_as_transformed(object, build_rotation(0, 0, 0), U, V, p.x);
    }
  }
}

TEST(GatherFrontFaces, KeepsTheLow16BitsOfTheSumOfTheViewZ) {
  // Unrotated, a view z is the vertex's z plus depth_offset, kept to 32 bits.
  struct example {
    std::int32_t z0, z1, z2, offset;
    std::uint32_t key;
  };
  const example examples[] = {{100, 200, 300, 0, 600},
                              {30000, 30000, 10000, 0, 70000 - 65536},  // wraps among near faces
                              {-1, 0, 0, 0, 0xFFFF},
                              {65536, 65536, 7, 0, 7},
                              // view z 0x7FFFFFFF, -2^31 and 0x7FFFFF00: the 32-bit sum wraps
                              {0xFF, 0x100, 0, 0x7FFFFF00, 0xFEFF}};
  for (const example& e : examples) {
    viewer_object object = blank_object(3, 1);
    object.vertices = {{0, 0, e.z0}, {0, 0, e.z1}, {0, 0, e.z2}};
    object.face_normals[0] = {0, 0, 512};
    object.depth_offset = e.offset;
    project_vertices(object, build_rotation(0, 0, 0), U, V);
    ASSERT_EQ(front_faces(object, VIEW), 1);
    EXPECT_EQ(object.draw_records[0].depth_key, e.key) << e.z0 << " " << e.z1 << " " << e.z2;
  }
}

TEST(SortByDepth, FarToNearAndEqualKeysInFaceOrder) {
  const std::uint32_t keys[] = {5, 0x0305, 5, 0xFF00, 0x0305, 0x0304, 0x0405, 0};
  viewer_object object = blank_object(3, 8);
  for (int r = 0; r < 8; ++r) {
    object.draw_records[static_cast<std::size_t>(r)].face = static_cast<std::int16_t>(r);
    object.draw_records[static_cast<std::size_t>(r)].depth_key = keys[r];
  }
  sort_by_depth(object, 8);
  EXPECT_EQ(drawing_order(object), (std::vector<int>{3, 6, 1, 4, 5, 0, 2, 7}));

  sort_by_depth(object, 0);  // no visible face: nothing to draw
  EXPECT_TRUE(drawing_order(object).empty());
}

TEST(SortByDepth, AgreesWithAStableSortOverNarrowAndWideKeyRanges) {
  // Keys within 4096 of each other are counted one bucket a key, wider ones by bytes: both
  // ways, with runs of equal and neighbouring keys as near faces give, and an odd count.
  std::vector<std::vector<std::uint32_t>> key_sets = {
      {7, 7, 7, 6, 8, 7, 7},
      {0x1000, 0x0FFF, 0x1000, 0x1FFE, 0x1001, 0x1FFE, 0x0FFF, 0x1000, 0x1800},
      {0x1000, 0x0FFF, 0x1000, 0x1FFF, 0x1001, 0x1FFE, 0x0FFF, 0x1000, 0x1800},
      {0xFFFF, 0, 0xFFFF, 0x8000, 0x80FF, 0x7FFF, 0x8000, 0, 1, 0xFFFE},
      // narrow about 0x8000 and at the top, where the keys' range is found as signed halves
      {0x8001, 0x7FFF, 0x8000, 0x7FFE, 0x8000, 0x8002, 0x7FFF, 0x8001, 0x8000},
      {0xFFFF, 0xFFFE, 0xF800, 0xFFFF, 0xF801, 0xFFF0, 0xF800, 0xFFFE, 0xFFFF},
  };
  // Longer runs, counted in streams of a quarter each: few keys, so that equal keys fall in
  // every stream, and counts that leave the last stream one to three more.
  std::mt19937 random(3);
  for (const int count : {400, 401, 402, 403}) {
    std::vector<std::uint32_t> keys;
    for (int r = 0; r < count; ++r) keys.push_back(0x7FFE + random() % 5);
    key_sets.push_back(keys);
  }
  for (const std::vector<std::uint32_t>& keys : key_sets) {
    const int count = static_cast<int>(keys.size());
    viewer_object object = blank_object(3, count + 1);  // one record left unsorted
    std::vector<int> expected;
    for (int r = 0; r <= count; ++r) {
      object.draw_records[static_cast<std::size_t>(r)].face = static_cast<std::int16_t>(r);
      object.draw_records[static_cast<std::size_t>(r)].depth_key =
          r < count ? keys[static_cast<std::size_t>(r)] : 0x4000;
      if (r < count) expected.push_back(r);
    }
    std::stable_sort(expected.begin(), expected.end(), [&](int a, int b) {
      return keys[static_cast<std::size_t>(a)] > keys[static_cast<std::size_t>(b)];
    });
    on_each_path([&](const processor_paths&) {
      sort_by_depth(object, count);
      EXPECT_EQ(drawing_order(object), expected) << keys[0] << " " << keys[1];
    });
  }
}

TEST(DrawFaces, DrawsInDepthOrderAndLeavesNothingToDraw) {
  // Two overlapping triangles with equal depth: the later face ends up on top.
  // Face r has vertices 3r to 3r + 2, at the same places, with map coordinates (r, r).
  viewer_object object = blank_object(6, 2);
  std::vector<std::uint8_t> map(MAP_BYTES, 0);
  map[0 * 256 + 0] = 11;
  map[1 * 256 + 1] = 22;
  for (int r = 0; r < 2; ++r) {
    const auto first = static_cast<std::uint16_t>(3 * r);
    object.faces[static_cast<std::size_t>(r)] = {first, static_cast<std::uint16_t>(first + 1),
                                                 static_cast<std::uint16_t>(first + 2),
                                                 static_cast<std::uint16_t>(first + 2)};
    object.face_normals[static_cast<std::size_t>(r)] = {0, 0, 512};
    const std::int16_t places[3][2] = {{10, 10}, {30, 10}, {10, 30}};
    for (int k = 0; k < 3; ++k)
      object.vertex_corners[static_cast<std::size_t>(first + k)] = {
          places[k][0], places[k][1], static_cast<std::int16_t>(r), static_cast<std::int16_t>(r)};
  }
  ASSERT_EQ(front_faces(object, VIEW), 2);  // every view z is 0: equal keys
  sort_by_depth(object, 2);
  std::vector<std::uint8_t> pixels(64000, 0);
  draw_faces(object, render_target{pixels.data(), map.data()});
  EXPECT_EQ(pixels[15 * 320 + 15], 22);
  EXPECT_TRUE(drawing_order(object).empty());
}
