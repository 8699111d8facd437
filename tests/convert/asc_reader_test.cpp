/*
 * Tests the reading of Tri-mesh text at two levels: single numbers taken from a line by
 * number_after and parse_asc_number, and whole meshes built by read_mesh. The number tests use a
 * table of hand-picked lines and then 20000 random digit runs from a fixed seed, so a failure
 * repeats. The mesh tests pass a string through read_text and compare vertices, faces and, in one
 * case, the console text.
 */
#include <gtest/gtest.h>

#include <random>

#include "common/console.h"
#include "convert/asc_reader.h"
#include "tests/convert/line_ends.h"

using namespace zm::common;
using namespace zm::format;
using namespace zm::convert;

namespace {

// Opens the console in capture mode before reading, so that a test can afterwards compare what
// read_mesh printed through console_output.
converter_mesh read_text(const std::string& text) {
  console_open(console_mode::capture);
  text_reader in(text);
  converter_mesh mesh;
  read_mesh(in, mesh);
  return mesh;
}

using face = std::array<std::uint16_t, 4>;

const std::string TRIANGLE =
    "Named object: \"Tri\"\r\n"
    "Tri-mesh, Vertices: 3     Faces: 1\r\n"
    "Vertex list:\r\n"
    "Vertex 0:  X:0.000000     Y:0.000000     Z:0.000000\r\n"
    "Vertex 1:  X:10.000000     Y:0.000000     Z:0.000000\r\n"
    "Vertex 2:  X:0.000000     Y:10.000000     Z:0.000000\r\n"
    "Face list:\r\n"
    "Face 0:    A:0 B:1 C:2 AB:1 BC:1 CA:1\r\n"
    "Smoothing:  1\r\n";

}  // namespace

TEST(AscReader, NumberAfterAKey) {
  struct number_case {
    const char* key;
    const char* line;
    float expected;
  };
  // The value comes back as a float, not cut to an integer, even for counts: "Vertices: 8.9" gives
  // 8.9. A lone point counts as zero.
  const number_case cases[] = {
      {"X:", "Vertex 0: X: -1.500000 Y: 2.0 Z: 3.0", -1.5f},
      {"Y:", "Vertex 0: X: -1.500000 Y: 2.0 Z: 3.0", 2.0f},
      {"Vertices", "Tri-mesh, Vertices: 8     Faces: 12", 8.0f},
      {"Faces", "Tri-mesh, Vertices: 8     Faces: 12", 12.0f},
      {"Vertices", "Tri-mesh, Vertices: 8.9     Faces: 12", 8.9f},
      {"X:", "Vertex 3: X:1.5e-3 Y:0", 1.5f},  // no exponents
      {"Z:", "Vertex 7:  X:1 Y:2", 7.0f},      // key missing: first number
      {"A:", "Face 4:    A:10 B:2 C:3 AB:1 BC:1 CA:0", 10.0f},
      {"C:", "Face 4:    A:10 B:2 C:3 AB:1 BC:1 CA:0", 3.0f},
      {"X:", "Vertex 0: X:+.5", 0.5f},
      {"X:", "Vertex 0: X:.", 0.0f},
      {"X:", "Vertex 0: X:-7.", -7.0f},
      {"X:", "Vertex 0: X:0.100000001", 0.1f},
  };
  for (const number_case& c : cases) EXPECT_EQ(number_after(c.key, c.line), c.expected) << c.line;

  // Refused runs have a sign that is doubled, misplaced or without digits, or a second point. The
  // output must then keep its old value, here 99.
  const char* const bad[] = {"--1", "1-2", "1.2.3", "+", "-", "1+", "+-."};
  for (const char* text : bad) {
    float value = 99;
    EXPECT_FALSE(parse_asc_number(text, value)) << text;
    EXPECT_EQ(value, 99);
  }
}

TEST(AscReader, NumberAfterAgreesWithTheFullConversion) {
  // number_after computes short numbers itself; its value must be the full conversion's.
  std::mt19937_64 random(5);
  for (int n = 0; n < 20000; ++n) {
    std::string run = random() % 3 == 0 ? "-" : random() % 5 == 0 ? "+" : "";
    int whole = static_cast<int>(random() % 14), fraction = static_cast<int>(random() % 26);
    for (int i = 0; i < whole; ++i) run += static_cast<char>('0' + random() % 10);
    // Without whole digits the point is added even when no decimals follow, so the shortest runs
    // are "." and "-.", which are accepted, and not "" or "-".
    if (fraction > 0 || whole == 0) run += '.';
    for (int i = 0; i < fraction; ++i) run += static_cast<char>('0' + random() % 10);
    float expected = 0;
    ASSERT_TRUE(parse_asc_number(run, expected)) << run;
    float value = number_after("X:", "Vertex 9:  X:" + run + "  Y:1");
    // EXPECT_EQ takes -0.0 and 0.0 as equal, so the sign bit needs its own check.
    EXPECT_EQ(std::signbit(value), std::signbit(expected)) << run;
    EXPECT_EQ(value, expected) << run;
  }
}

TEST(AscReader, ReadsTheFirstTriMesh) {
  converter_mesh mesh =
      read_text("Ambient light color: Red=0.3 Green=0.3 Blue=0.3\r\n" + TRIANGLE +
                "Named object: \"Second\"\r\nTri-mesh, Vertices: 1     Faces: 0\r\n"
                "Vertex 0:  X:5 Y:5 Z:5\r\n");
  EXPECT_EQ(mesh.corners_per_face, 3);
  EXPECT_EQ(mesh.mesh_vertices, (std::vector<float_triple>{{0, 0, 0}, {10, 0, 0}, {0, 10, 0}}));
  // A triangle fills the four-index face by repeating its third corner: A:0 B:1 C:2 is stored as
  // 0, 1, 2, 2.
  EXPECT_EQ(mesh.mesh_faces, (std::vector<face>{{0, 1, 2, 2}}));
  EXPECT_EQ(console_output(), "\nReading Verticies\nReading Facets\n");
}

TEST(AscReader, SearchesOnlyForward) {
  // The header announces 11.9 vertices (11); "Vertex 1" also occurs in "Vertex 10", and a
  // vertex line without Z: takes its own number; extra fields are passed over.
  std::string text = "Tri-mesh, Vertices: 11.9     Faces: 2\n";
  for (int i = 0; i < 11; ++i) {
    std::string n = std::to_string(i);
    text += i == 4 ? "Vertex 4:  X:1 Y:2 U:0.5 V:0.25\n"
                   : "Vertex " + n + ":  X:" + n + " Y:-" + n + " Z:0.5 U:0.1 V:0.2\n";
  }
  text += "Face 0:  A:10 B:1 C:2 AB:1 BC:0 CA:1\nMaterial:\"RED\"\nFace 1:  A:3.7 B:0 C:9\n";
  converter_mesh mesh = read_text(text);
  // Stops the test on a wrong count, since the checks below index up to vertex 10.
  ASSERT_EQ(mesh.mesh_vertices.size(), 11u);
  EXPECT_EQ(mesh.mesh_vertices[1], (float_triple{1, -1, 0.5f}));
  EXPECT_EQ(mesh.mesh_vertices[4], (float_triple{1, 2, 4}));
  EXPECT_EQ(mesh.mesh_vertices[10], (float_triple{10, -10, 0.5f}));
  // Corner indices are cut to integers, so A:3.7 becomes 3, and the Material line between the
  // faces is skipped.
  EXPECT_EQ(mesh.mesh_faces, (std::vector<face>{{10, 1, 2, 2}, {3, 0, 9, 9}}));
}

TEST(AscReader, LineEndsGiveTheSameMesh) {
  // The reference has the "\r\n" ends of TRIANGLE; its contents are checked in
  // ReadsTheFirstTriMesh, so equality here is enough.
  converter_mesh reference = read_text(TRIANGLE);
  for (const char* end : {"\n", "\r"}) {
    converter_mesh mesh = read_text(with_line_ends(TRIANGLE, end));
    EXPECT_EQ(mesh.mesh_vertices, reference.mesh_vertices);
    EXPECT_EQ(mesh.mesh_faces, reference.mesh_faces);
  }
}
