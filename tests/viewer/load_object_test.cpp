#include <gtest/gtest.h>

#include "common/console.h"
#include "tests/viewer/viewer_fixtures.h"
#include "viewer/load_object.h"

namespace {
const zm_triple Z_UP{0, 0, 256};
const zm_triple X_UP{256, 0, 0};
}  // namespace

TEST(LoadObject, DepthOffsetIsThreeTimesTheLargestCoordinate) {
  struct example {
    std::vector<zm_triple> vertices;
    std::int32_t depth_offset;
  };
  const example examples[] = {
      {{{-50, -50, -50}, {50, 50, 50}, {-50, 50, -50}}, 150},
      {{{-5, -7, 0}, {0, -1, -300}}, 0},  // nothing above 0
      {{{-5, 3, 7}, {1, 2, -9}}, 21},
      {{{-32768, 32767, 0}}, 98301},
  };
  for (const example& e : examples) {
    zm_object object;
    object.flags = FLAG_VERTICES;
    object.vertices = e.vertices;
    EXPECT_EQ(load_for_test(object).depth_offset, e.depth_offset);
  }
}

TEST(LoadObject, WidensFacesAndDoublesNormals) {
  const viewer_object o = load_for_test(triangle_object(
      {{0, 0, 0}, {10, 0, 0}, {0, 10, 0}}, {0, 1, 2, 2, 1, 0}, {Z_UP, {-3, 4, -256}}));
  ASSERT_EQ(o.face_count, 2);
  EXPECT_EQ(o.faces[0], (face_record{0, 1, 2, 2}));  // three indices: the fourth repeats the third
  EXPECT_EQ(o.faces[1], (face_record{2, 1, 0, 0}));
  EXPECT_EQ(o.face_normals[1], (vec3{-6, 8, -512}));
  EXPECT_EQ(o.draw_records.size(), 2u);
  EXPECT_EQ(o.vertex_shades.size(), 3u);
}

TEST(LoadObject, VertexNormalsFromTheFacesAroundEachVertex) {
  struct example {
    const char* what;
    std::vector<std::uint16_t> faces;
    std::vector<zm_triple> normals;
    vec3 normal_of_vertex_0;
  };
  const example examples[] = {
      {"two faces at right angles", {0, 1, 2, 0, 2, 3}, {Z_UP, X_UP}, {362, 0, 362}},
      {"opposite faces cancel", {0, 1, 2, 0, 2, 3}, {Z_UP, {0, 0, -256}}, {0, 0, 0}},
      {"a face naming the vertex twice counts once", {0, 0, 1, 0, 2, 3}, {Z_UP, X_UP},
       {362, 0, 362}},
      {"used by no face", {1, 2, 3}, {Z_UP}, {0, 0, 0}},
      {"one face", {1, 2, 0}, {{3, 0, 4}}, {307, 0, 410}},  // 0.6 and 0.8 of 512, rounded
  };
  const std::vector<zm_triple> square = {{0, 0, 0}, {9, 0, 0}, {9, 9, 0}, {0, 9, 0}};
  for (const example& e : examples) {
    const viewer_object o = load_for_test(triangle_object(square, e.faces, e.normals));
    EXPECT_EQ(o.vertex_normals[0], e.normal_of_vertex_0) << e.what;
  }
}

TEST(LoadObject, VertexNormalsInTheFileAreReplacedByComputedOnes) {
  zm_object object = triangle_object({{0, 0, 0}, {10, 0, 0}, {0, 10, 0}}, {0, 1, 2}, {Z_UP});
  object.flags |= FLAG_VERTEX_NORMALS;
  object.vertex_normals = {X_UP, X_UP, X_UP};
  const viewer_object o = load_for_test(object);
  for (const vec3& n : o.vertex_normals) EXPECT_EQ(n, (vec3{0, 0, 512}));
}

TEST(LoadObject, FacesWithoutNormalsGetTheConvertersNormal) {
  zm_object object = triangle_object({{0, 0, 0}, {10, 0, 0}, {0, 10, 0}, {0, 0, 10}},
                                     {0, 1, 2, 0, 3, 1}, {});
  object.flags = FLAG_VERTICES | FLAG_FACES;
  const viewer_object o = load_for_test(object);
  EXPECT_EQ(o.face_normals[0], (vec3{0, 0, 512}));  // (0, 0, 256) as a converter stores it
  EXPECT_EQ(o.face_normals[1], (vec3{0, 512, 0}));

  // A four-index quadrilateral whose corners twist: the average of the two corner normals.
  const vec3 quad[4] = {{0, 0, 0}, {10, 0, 0}, {10, 10, 10}, {0, 10, 0}};
  const vec3 n = corner_face_normal(quad, 4);
  EXPECT_EQ(n, (vec3{-74, -74, 202}));
  const vec3 degenerate[3] = {{1, 1, 1}, {1, 1, 1}, {1, 1, 1}};
  EXPECT_EQ(corner_face_normal(degenerate, 3), (vec3{0, 0, 0}));
}

TEST(LoadObject, EmptyObjectsAndSectionsThatAreAbsent) {
  zm_object empty;
  const viewer_object none = load_for_test(empty);
  EXPECT_EQ(none.vertex_count, 0);
  EXPECT_EQ(none.face_count, 0);
  EXPECT_EQ(none.depth_offset, 0);

  zm_object vertices_and_normals;  // flags 5: the face-normal section is empty
  vertices_and_normals.flags = FLAG_VERTICES | FLAG_FACE_NORMALS;
  vertices_and_normals.vertices = {{1, 2, 3}};
  const viewer_object o = load_for_test(vertices_and_normals);
  EXPECT_EQ(o.vertex_count, 1);
  EXPECT_EQ(o.face_count, 0);
  EXPECT_EQ(o.vertex_normals[0], (vec3{0, 0, 0}));
}

TEST(LoadObject, ProgressBarFillsColumnsTwoToFive) {
  load_for_test(triangle_object({{0, 0, 0}, {10, 0, 0}, {0, 10, 0}}, {0, 1, 2}, {Z_UP}));
  const std::vector<std::string> rows = {"Reading ZM file", "[",      "[    ]", "[.   ]",
                                         "[..  ]",          "[... ]", "[....]"};
  EXPECT_EQ(console_rows(), rows);
  console_finish();
  EXPECT_EQ(console_output(), "Reading ZM file\n[....]\n");
}
