/*
 * Checks how the viewer turns a zm_object into the viewer_object it draws from. The tests build or
 * read a zm_object, pass it to load_for_test and compare the results: the depth offset, faces
 * widened to four indices, doubled face normals, and vertex normals worked out from the faces.
 * Face normals that the object lacks are computed from the corners, and one test runs both
 * converters as processes to compare with what they store. Loading also writes a progress bar to
 * the captured console, which some tests read in full after console_finish.
 */
#include <gtest/gtest.h>

#include "common/console.h"
#include "tests/support/process.h"
#include "tests/support/temp_dir.h"
#include "tests/support/viewer_fixtures.h"
#include "viewer/load_object.h"

using namespace zm::common;
using namespace zm::format;
using namespace zm::viewer;
using namespace zm::test_support;

namespace {
// Stored normals have length 256 and loading doubles them, so these two become (0, 0, 512) and
// (512, 0, 0).
const zm_triple Z_UP{0, 0, 256};
const zm_triple X_UP{256, 0, 0};
}  // namespace

TEST(LoadObject, DepthOffsetIsThreeTimesTheLargestCoordinate) {
  struct example {
    std::vector<zm_triple> vertices;
    std::int32_t depth_offset;
  };
  // The sign counts: in the third row 7 wins over -9 and gives 3 x 7 = 21. The last row, 3 x 32767
  // = 98301, no longer fits in 16 bits.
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
  const viewer_object o = load_for_test(triangle_object({{0, 0, 0}, {10, 0, 0}, {0, 10, 0}},
                                                        {0, 1, 2, 2, 1, 0}, {Z_UP, {-3, 4, -256}}));
  ASSERT_EQ(o.face_count, 2);
  EXPECT_EQ(o.faces[0], (viewer_face{0, 1, 2, 2}));  // three indices: the fourth repeats the third
  EXPECT_EQ(o.faces[1], (viewer_face{2, 1, 0, 0}));
  EXPECT_EQ(o.face_normals[1], (vec3{-6, 8, -512}));
  // The working arrays are sized along with the object: one draw record for each face and one
  // corner entry for each vertex.
  EXPECT_EQ(o.draw_records.size(), 2u);
  EXPECT_EQ(o.vertex_corners.size(), 3u);
}

TEST(LoadObject, VertexNormalsFromTheFacesAroundEachVertex) {
  struct example {
    const char* what;
    std::vector<std::uint16_t> faces;
    std::vector<zm_triple> normals;
    vec3 normal_of_vertex_0;
  };
  // The sum of the normals around the vertex is brought to length 512: Z_UP and X_UP together give
  // 512 / sqrt(2) = 362.04 on each axis. If the face 0, 0, 1 counted twice, the third row would be
  // (229, 0, 458). A sum of zero has no direction and stays zero.
  const example examples[] = {
      {"two faces at right angles", {0, 1, 2, 0, 2, 3}, {Z_UP, X_UP}, {362, 0, 362}},
      {"opposite faces cancel", {0, 1, 2, 0, 2, 3}, {Z_UP, {0, 0, -256}}, {0, 0, 0}},
      {"a face naming the vertex twice counts once",
       {0, 0, 1, 0, 2, 3},
       {Z_UP, X_UP},
       {362, 0, 362}},
      {"used by no face", {1, 2, 3}, {Z_UP}, {0, 0, 0}},
      {"one face", {1, 2, 0}, {{3, 0, 4}}, {307, 0, 410}},  // 0.6 and 0.8 of 512, rounded
  };
  // All four points lie in one plane, yet X_UP counts as given: stored face normals are used as
  // they are, not checked against the corners.
  const std::vector<zm_triple> square = {{0, 0, 0}, {9, 0, 0}, {9, 9, 0}, {0, 9, 0}};
  for (const example& e : examples) {
    const viewer_object o = load_for_test(triangle_object(square, e.faces, e.normals));
    EXPECT_EQ(o.vertex_normals[0], e.normal_of_vertex_0) << e.what;
  }
}

TEST(LoadObject, VertexNormalsInTheFileAreReplacedByComputedOnes) {
  zm_object object = triangle_object({{0, 0, 0}, {10, 0, 0}, {0, 10, 0}}, {0, 1, 2}, {Z_UP});
  object.flags |= FLAG_VERTEX_NORMALS;
  // These point along x and would give (512, 0, 0) if they were used; the only face gives (0, 0,
  // 512).
  object.vertex_normals = {X_UP, X_UP, X_UP};
  const viewer_object o = load_for_test(object);
  for (const vec3& n : o.vertex_normals) EXPECT_EQ(n, (vec3{0, 0, 512}));
}

TEST(LoadObject, FacesWithoutNormalsGetTheConvertersNormal) {
  zm_object object =
      triangle_object({{0, 0, 0}, {10, 0, 0}, {0, 10, 0}, {0, 0, 10}}, {0, 1, 2, 0, 3, 1}, {});
  // Without the face-normal flag the corners decide, and their order sets the sign: for 0, 3, 1
  // the edges (0, 0, 10) and (10, 0, 0) have the cross product (0, 100, 0), so the normal points
  // to +y.
  object.flags = FLAG_VERTICES | FLAG_FACES;
  const viewer_object o = load_for_test(object);
  EXPECT_EQ(o.face_normals[0], (vec3{0, 0, 512}));  // (0, 0, 256) as a converter stores it
  EXPECT_EQ(o.face_normals[1], (vec3{0, 512, 0}));

  // A four-index quadrilateral whose corners twist: the average of the two corner normals;
  // and a face whose corners coincide, which gets no normal and no warning.
  zm_object quads;
  quads.flags = FLAG_VERTICES | FLAG_FACES;
  quads.vertices = {{0, 0, 0}, {10, 0, 0}, {10, 10, 10}, {0, 10, 0}, {1, 1, 1}};
  // With four indices to a face the eight below make two faces, and face_count has to agree.
  quads.vertices_per_face = 4;
  quads.face_indices = {0, 1, 2, 3, 4, 4, 4, 4};
  quads.face_count = 2;
  const viewer_object q = load_for_test(quads);
  // Corner 0 gives (0, 0, 256) and corner 2 about (-147.8, -147.8, 147.8). Their average, (-73.9,
  // -73.9, 201.9), is rounded but not stretched back to length 256.
  EXPECT_EQ(q.face_normals[0], (vec3{-148, -148, 404}));  // (-74, -74, 202) stored
  EXPECT_EQ(q.face_normals[1], (vec3{0, 0, 0}));
  console_finish();
  EXPECT_EQ(console_output(), "Reading ZM file\n[....]\n");
}

// The converters' own files, with their face normals taken out: the viewer gives every face
// exactly the stored normal, doubled.
TEST(LoadObject, MissingFaceNormalsEqualWhatTheConvertersStore) {
  const std::string dxf_faces[][12] = {
      {"-40", "7", "3", "55", "-12", "9", "31", "60", "-22", "-8", "33", "41"},  // twisted
      {"5", "5", "5", "90", "-3", "17", "-20", "44", "61", "-20", "44", "61"},   // triangle
      {"1", "2", "3", "1", "2", "3", "1", "2", "3", "1", "2", "3"},              // one point
      {"0", "0", "0", "300", "1", "0", "301", "2", "0", "0", "0", "0"},          // sliver
  };
  std::string dxf = "  0\r\nSECTION\r\n  2\r\nENTITIES\r\n";
  for (const auto& face : dxf_faces) {
    dxf += "  0\r\n3DFACE\r\n  8\r\n0\r\n";
    // The group code holds axis and corner: 10, 20, 30 are x, y, z of the first corner, and y of
    // the third is 10 x 2 + 2 = 22.
    for (int c = 0; c < 4; ++c)
      for (int k = 0; k < 3; ++k)
        dxf.append(" ")
            .append(std::to_string(10 * (k + 1) + c))
            .append("\r\n")
            .append(face[3 * c + k])
            .append("\r\n");
  }
  dxf += "  0\r\nENDSEC\r\n  0\r\nEOF\r\n";
  // Vertex 4 repeats vertex 2, so face 3 (2, 4, 2) has no area and no normal of its own.
  const std::string asc =
      "Named object: \"M\"\r\nTri-mesh, Vertices: 5     Faces: 4\r\nVertex list:\r\n"
      "Vertex 0:  X:-31     Y:17     Z:4\r\nVertex 1:  X:29     Y:-3     Z:11\r\n"
      "Vertex 2:  X:7     Y:50     Z:-23\r\nVertex 3:  X:-2     Y:-2     Z:90\r\n"
      "Vertex 4:  X:7     Y:50     Z:-23\r\nFace list:\r\n"
      "Face 0:    A:0 B:1 C:2 AB:1 BC:1 CA:1\r\nFace 1:    A:3 B:1 C:0 AB:1 BC:1 CA:1\r\n"
      "Face 2:    A:2 B:3 C:1 AB:1 BC:1 CA:1\r\nFace 3:    A:2 B:4 C:2 AB:1 BC:1 CA:1\r\n";
  temp_dir dir;
  dir.write("M.DXF", dxf);
  dir.write("M.ASC", asc);
  const std::pair<const char*, const char*> runs[] = {{"FACECONV", "M.DXF"}, {"TRICONV", "M.ASC"}};
  process_options in_dir;
  // Both converters run inside the temporary folder with plain file names; the second run replaces
  // the M.ZM of the first.
  in_dir.cwd = dir.path;
  for (const auto& [program, input] : runs) {
    const process_result run = run_process({program_path(program), input, "M.ZM"}, in_dir);
    ASSERT_EQ(run.status, 0) << program << run.err;
    // Each input holds a face without direction. The warning proves that the converter met it, so
    // the comparison below covers that case too.
    EXPECT_NE(run.err.find("Could not normalize normal vector."), std::string::npos) << program;
    const std::string bytes = dir.read("M.ZM");
    zm_object stored;
    ASSERT_EQ(read_zm_object(std::vector<unsigned char>(bytes.begin(), bytes.end()), stored),
              zm_read_result::ok);
    zm_object bare = stored;
    // The flag and the data go together, so the object looks like a file that never had the
    // section.
    bare.flags &= static_cast<std::uint16_t>(~FLAG_FACE_NORMALS);
    bare.face_normals.clear();
    const viewer_object o = load_for_test(bare);
    // The sizes must agree before the loop indexes both lists.
    ASSERT_EQ(o.face_normals.size(), stored.face_normals.size()) << program;
    for (std::size_t f = 0; f < stored.face_normals.size(); ++f) {
      const zm_triple& n = stored.face_normals[f];
      EXPECT_EQ(o.face_normals[f], (vec3{2 * n[0], 2 * n[1], 2 * n[2]})) << program << f;
    }
    console_finish();
    EXPECT_EQ(console_output(), "Reading ZM file\n[....]\n") << program;
  }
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
  // A vertex that no face uses keeps a zero normal.
  EXPECT_EQ(o.vertex_normals[0], (vec3{0, 0, 0}));
}

TEST(LoadObject, ProgressBarFillsColumnsTwoToFive) {
  load_for_test(triangle_object({{0, 0, 0}, {10, 0, 0}, {0, 10, 0}}, {0, 1, 2}, {Z_UP}));
  // console_rows shows each state the bar passed through, one dot more each time, while
  // console_output below holds only the finished line.
  const std::vector<std::string> rows = {"Reading ZM file", "[",      "[    ]", "[.   ]",
                                         "[..  ]",          "[... ]", "[....]"};
  EXPECT_EQ(console_rows(), rows);
  console_finish();
  EXPECT_EQ(console_output(), "Reading ZM file\n[....]\n");
}
