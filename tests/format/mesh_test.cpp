/*
 * Checks how a mesh of float vertices and indexed faces becomes the bytes of a ZM object. Normals
 * are computed from the faces first, then vertices and normals are rounded to 16-bit integers and
 * written out, so a mesh with faces needs its normals filled in before it is encoded. The expected
 * results come from outside the tested path: bytes written by hand, nearbyint, and a plain version
 * of the normal rule. Random meshes and faults placed at every position check that work done in
 * groups of four gives the same results and errors as work done singly. Warnings are read back
 * from a console opened in capture mode.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <stdexcept>

#include "common/console.h"
#include "format/mesh.h"
#include "format/zm.h"
#include "tests/support/temp_dir.h"

using namespace zm::common;
using namespace zm::format;
using namespace zm::test_support;

namespace {

using bytes = std::vector<unsigned char>;

// The fourth index repeats the third, so the same face can be written with three corners or with
// four. The normals are left empty: a caller computes them or sets them before encoding.
converter_mesh worked_triangle(std::uint8_t corners) {
  converter_mesh mesh;
  mesh.mesh_vertices = {{0, 0, 0}, {10, 0, 0}, {0, 10, 0}};
  mesh.mesh_faces = {{0, 1, 2, 2}};
  mesh.corners_per_face = corners;
  return mesh;
}

// The last index is corners.size() - 1, so three corners give the face 0, 1, 2, 2 and four give 0,
// 1, 2, 3. At least three corners are needed for the indices to be sound.
float_triple normal_of(std::vector<float_triple> corners) {
  converter_mesh mesh;
  mesh.mesh_vertices = corners;
  mesh.corners_per_face = 4;
  mesh.mesh_faces = {{0, 1, 2, static_cast<std::uint16_t>(corners.size() - 1)}};
  compute_face_normals(mesh);
  return mesh.mesh_normals[0];
}

}  // namespace

// The 37 bytes are flags (2), vertex count (2), three vertices of 6 bytes (18), face count (2),
// corners per face (1), three indices (6) and one normal (6). All the 16-bit numbers are stored
// low byte first. The normal's z of 1.0 is stored as 256, hence the closing 00 01.
TEST(ObjectFile, WorkedTriangleBytes) {
  const bytes three = {0x07, 0,    0x03, 0,    0, 0,    0, 0, 0, 0,    0x0A, 0,    0,
                       0,    0,    0,    0,    0, 0x0A, 0, 0, 0, 0x01, 0,    0x03, 0,
                       0,    0x01, 0,    0x02, 0, 0,    0, 0, 0, 0,    0x01};
  // The first 22 bytes, flags, vertex count and vertices, do not depend on the number of corners.
  // Only the face section differs, with its corner count of 4 and one more index.
  bytes four(three.begin(), three.begin() + 22);
  for (unsigned char b : {0x01, 0x00, 0x04, 0x00, 0x00, 0x01, 0x00, 0x02, 0x00, 0x02, 0x00})
    four.push_back(b);
  // Repeating the last corner leaves the normal as it was, so its six bytes are taken over. The
  // extra index alone makes the file 39 bytes instead of 37.
  four.insert(four.end(), three.end() - 6, three.end());

  console_open(console_mode::capture);
  for (auto [corners, expected] : {std::pair{3, three}, std::pair{4, four}}) {
    converter_mesh mesh = worked_triangle(static_cast<std::uint8_t>(corners));
    compute_face_normals(mesh);
    EXPECT_EQ(encode_object_file(mesh), expected) << corners << " corners";
  }
  EXPECT_EQ(three.size(), 37u);
  EXPECT_EQ(four.size(), 39u);
  EXPECT_EQ(console_output(), "");  // no warning for a sound face
}

// The flags stay at 7 and both counts are written as zero. The corners per face are still stored,
// although no face follows.
TEST(ObjectFile, EmptyMeshIsSevenBytes) {
  converter_mesh mesh;
  mesh.corners_per_face = 4;
  EXPECT_EQ(encode_object_file(mesh), (bytes{7, 0, 0, 0, 0, 0, 4}));
}

TEST(ObjectFile, RoundsHalvesToEven) {
  // A half goes to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. That is also why -32768.5
  // still fits: it rounds to -32768.
  const std::pair<double, int> cases[] = {
      {2.5, 2},           {3.5, 4},           {-2.5, -2},   {-3.5, -4},  {0.5, 0},
      {-0.5, 0},          {1.5, 2},           {2.4999, 2},  {-0.0, 0},   {32767.4, 32767},
      {-32768.5, -32768}, {256.0 / 512.0, 0}, {153.6, 154}, {204.8, 205}};
  for (auto [value, expected] : cases) {
    std::int16_t out = 99;
    ASSERT_TRUE(round_to_int16(value, out)) << value;
    EXPECT_EQ(out, expected) << value;
  }
  // 32767.5 lies between 32767 and 32768 and goes to the even one, which no longer fits; -32768.6
  // rounds to -32769. The 99 put in beforehand shows that a refused value leaves the output
  // untouched.
  for (double value : {32767.5, -32768.6, 1e10, double(INFINITY), -double(INFINITY), double(NAN)}) {
    std::int16_t out = 99;
    EXPECT_FALSE(round_to_int16(value, out)) << value;
    EXPECT_EQ(out, 99);
  }
  // Quarters (every kind of half) and random values across and beyond the range, against
  // nearbyint itself.
  std::mt19937_64 random(3);
  // Even rounds take quarters from -35000 up to just under 35000, which cross both ends of the
  // range. Odd rounds take steps of 1/8192 up to 131072 with either sign, so many of them must be
  // refused.
  for (int n = 0; n < 200000; ++n) {
    const double quarters = static_cast<double>(static_cast<int>(random() % 280000) - 140000);
    const double fine = std::ldexp(static_cast<double>(random() % (1u << 30)), -13);
    const double value = n % 2 == 0 ? quarters / 4 : random() % 2 ? fine : -fine;
    // In the default rounding mode nearbyint also sends halves to the even neighbour. The range is
    // tested on the rounded value, since 32767.4 fits although it is above 32767.
    const double r = std::nearbyint(value);
    const bool fits = r >= -32768 && r <= 32767;
    std::int16_t out = 99;
    ASSERT_EQ(round_to_int16(value, out), fits) << value;
    if (fits) {
      ASSERT_EQ(out, r) << value;
    }
  }
}

// Truncation would turn -3.5 into -3 and 1.5 into 1, where rounding gives -4 and 2. The mesh has
// no faces, so it can be encoded without normals.
TEST(ObjectFile, CoordinatesAreRoundedNotTruncated) {
  converter_mesh mesh;
  mesh.mesh_vertices = {{2.5f, -3.5f, 0.5f}, {-2.5f, 3.5f, 1.5f}};
  mesh.corners_per_face = 3;
  zm_object object;
  ASSERT_EQ(read_zm_object(encode_object_file(mesh), object), zm_read_result::ok);
  EXPECT_EQ(object.vertices[0], (zm_triple{2, -4, 0}));
  EXPECT_EQ(object.vertices[1], (zm_triple{-2, 4, 2}));
}

TEST(ObjectFile, MeshesThatCannotBeStoredAreRefusedNotWrapped) {
  converter_mesh wide;
  wide.mesh_vertices = {{0, 0, 0}, {32767.5f, 0, 0}};
  EXPECT_EQ(first_vertex_out_of_range(wide), std::optional<std::size_t>(1));
  EXPECT_THROW(encode_object_file(wide), std::out_of_range);

  // Both values lie outside the 16-bit range before rounding and inside it afterwards, so the
  // check has to look at the rounded result.
  converter_mesh fits;
  fits.mesh_vertices = {{32767.4f, -32768.5f, 0}};
  EXPECT_EQ(first_vertex_out_of_range(fits), std::nullopt);

  converter_mesh bad_index = worked_triangle(3);
  // With three vertices the last sound index is 2, so 3 is the first bad one.
  bad_index.mesh_faces[0][2] = 3;
  EXPECT_THROW(compute_face_normals(bad_index), std::out_of_range);
  // The normal is set by hand so that the bad index is the only fault left for the encoder to
  // find.
  bad_index.mesh_normals.assign(1, float_triple{0, 0, 1});
  EXPECT_THROW(encode_object_file(bad_index), std::out_of_range);
}

// The vertex out of range is what write_object_file reports (status 201, no file made), also
// where the mesh cannot be stored for another reason as well, found before or after the vertices.
TEST(ObjectFile, AVertexOutOfRangeIsReportedBeforeAnyOtherFault) {
  struct fault_case {
    const char* name;
    void (*spoil)(converter_mesh&);
  };
  // Each entry adds at most one kind of fault to a mesh whose vertex 1 is already out of range. A
  // normal component of 200 would be stored as 200 * 256 = 51200, too large for 16 bits.
  const fault_case cases[] = {
      {"none other", [](converter_mesh&) {}},
      {"a face index", [](converter_mesh& m) { m.mesh_faces[0][1] = 7; }},
      {"a normal", [](converter_mesh& m) { m.mesh_normals[0][2] = 200; }},
      {"five corners", [](converter_mesh& m) { m.corners_per_face = 5; }},
      {"no normals", [](converter_mesh& m) { m.mesh_normals.clear(); }},
      {"too many faces",
       [](converter_mesh& m) {
         // 32768 is one face more than the largest count the file can hold, 32767.
         m.mesh_faces.resize(32768, {0, 1, 2, 2});
       }},
  };
  for (const fault_case& c : cases) {
    SCOPED_TRACE(c.name);
    const temp_dir dir;
    converter_mesh mesh = worked_triangle(3);
    // A sound normal comes first and the spoiling last, so that the entry without another fault
    // really has only the bad vertex and the others keep what they changed.
    mesh.mesh_normals = {{0, 0, 1}};
    mesh.mesh_vertices[1][0] = 32767.5f;
    c.spoil(mesh);
    // The statement runs in a child process, because write_object_file ends the program. The
    // console is opened inside it so that the message reaches the child's standard error, where
    // the pattern is matched.
    EXPECT_EXIT(
        {
          console_open(console_mode::plain);  // the warning on standard error, as a program's
          write_object_file(mesh, dir.file("OUT.ZM"));
        },
        testing::ExitedWithCode(201),
        "Vertex 1 \\(32767.5, 0, 0\\) is outside the range -32768 to 32767");
    // The directory is shared with the child, so an output file begun before the refusal would
    // show up here.
    EXPECT_TRUE(dir.entries().empty());
  }
}

// The sections are written four components at a time where they can be, one at a time
// otherwise: random meshes of every length against round_to_int16 component by component, and
// a value that does not fit at each place of a short mesh, in vertices and in normals.
TEST(ObjectFile, EveryComponentRoundedAsRoundToInt16) {
  // The fixed seed makes a failing mesh come back on every run.
  std::mt19937 random(9);
  // Within -limit..limit, a quarter of them whole quarters (halves to round to even), and
  // now and then a value at the ends of the range.
  const float ends[] = {32767.4f, -32768.5f, -0.0f, 32767.0f, -32768.0f};
  // One value in sixteen is an end of the range scaled to the limit. With a limit of 32767 these
  // are the ends themselves, with 2.2 they are close to 2.2 or -2.2.
  auto component = [&](double limit) {
    if (random() % 16 == 0) return static_cast<float>(ends[random() % 5] * limit / 32767);
    const double x = (static_cast<double>(random() % 2000001) / 1000000.0 - 1) * limit;
    return static_cast<float>(random() % 4 == 0 ? std::trunc(4 * x) / 4 : x);
  };
  // The mesh has 3 * (size + 1) vertex components and 3 * size normal components. Over these sizes
  // both leave every remainder when divided by four, so full groups and leftovers are covered. The
  // extra vertex keeps the index draw valid even when size is 0.
  for (std::size_t size = 0; size < 40; ++size) {
    converter_mesh mesh;
    mesh.corners_per_face = size % 2 == 0 ? 3 : 4;
    for (std::size_t v = 0; v < size + 1; ++v)
      mesh.mesh_vertices.push_back({component(32767), component(32767), component(32767)});
    for (std::size_t f = 0; f < size; ++f) {
      std::array<std::uint16_t, 4> face;
      for (auto& i : face) i = static_cast<std::uint16_t>(random() % (size + 1));
      mesh.mesh_faces.push_back(face);
      // The normals need not belong to their faces, as encoding stores what it is given and does
      // not compute them again.
      mesh.mesh_normals.push_back({component(2.2), component(2.2), component(2.2)});
    }
    zm_object object;
    ASSERT_EQ(read_zm_object(encode_object_file(mesh), object), zm_read_result::ok);
    for (std::size_t v = 0; v < mesh.mesh_vertices.size(); ++v) {
      for (int k = 0; k < 3; ++k) {
        std::int16_t want;
        ASSERT_TRUE(round_to_int16(mesh.mesh_vertices[v][k], want));
        ASSERT_EQ(object.vertices[v][k], want) << size << " " << v << " " << k;
      }
    }
    for (std::size_t f = 0; f < mesh.mesh_faces.size(); ++f) {
      EXPECT_EQ(object.face_normals[f], stored_normal(mesh.mesh_normals[f])) << size << " " << f;
      // Only corners_per_face indices are in the file, so the fourth index of a three-cornered
      // mesh is not compared.
      for (int c = 0; c < mesh.corners_per_face; ++c)
        EXPECT_EQ(object.face_indices[f * mesh.corners_per_face + c], mesh.mesh_faces[f][c]);
    }
  }
  for (float bad : {32767.5f, -32768.6f, 70000.0f, float(INFINITY), float(NAN)}) {
    // The 15 places are the components of five vertices: place 7 is vertex 2, component 1.
    for (int at = 0; at < 15; ++at) {
      converter_mesh mesh;
      mesh.mesh_vertices.assign(5, {1, 2, 3});
      mesh.mesh_vertices[at / 3][at % 3] = bad;
      EXPECT_THROW(encode_object_file(mesh), std::out_of_range) << bad << " at " << at;
      // The vertices are made sound again so that only the normal can cause the second refusal.
      mesh.mesh_vertices.assign(5, {1, 2, 3});
      mesh.mesh_faces.assign(5, {0, 1, 2, 2});
      mesh.mesh_normals.assign(5, {0, 0, 1});
      // Normals are multiplied by 256 when stored, so dividing first brings the same value to the
      // rounding: 32767.5 / 256 is exact in a float and comes back as 32767.5.
      mesh.mesh_normals[at / 3][at % 3] = bad / 256;
      EXPECT_THROW(encode_object_file(mesh), std::out_of_range) << bad << " at " << at;
    }
  }
}

// Faces go four at a time where their indices are sound: a bad index anywhere in a group
// still leaves every face before it with its normal and those from it on zero, and warnings
// come in face order.
TEST(FaceNormals, ABadIndexStopsWhereFaceByFaceWould) {
  converter_mesh good;
  good.corners_per_face = 4;
  good.mesh_vertices = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 1}, {2, 3, 5}};
  // Eleven faces make two groups of four and three left over. The fourth index repeats the first
  // corner in even faces and the second in odd ones.
  for (int f = 0; f < 11; ++f) {
    good.mesh_faces.push_back(
        {static_cast<std::uint16_t>(f % 5), static_cast<std::uint16_t>((f + 1) % 5),
         static_cast<std::uint16_t>((f + 3) % 5), static_cast<std::uint16_t>((f + f % 2) % 5)});
  }
  good.mesh_faces[2] = {0, 0, 0, 0};  // degenerate, with a warning
  // These normals are the reference for the faces before the bad one. Quiet mode keeps the
  // degenerate face from printing a warning here.
  compute_face_normals(good, degenerate_faces::quiet);
  const std::string warning = "Could not normalize normal vector.\n";
  for (std::size_t bad = 0; bad < good.mesh_faces.size(); ++bad) {
    converter_mesh mesh = good;
    // There are five vertices, so 5 is the first index out of range. Taking the corner as bad % 4
    // moves the fault through all four corners as the face changes.
    mesh.mesh_faces[bad][bad % 4] = 5;
    // Old normals of the wrong number and value must not survive: afterwards there is one for each
    // face, and those from the bad face on are zero.
    mesh.mesh_normals.assign(3, float_triple{7, 7, 7});
    console_open(console_mode::capture);
    EXPECT_THROW(compute_face_normals(mesh), std::out_of_range) << bad;
    std::string warnings;
    // Only faces before the bad one may have warned. Face 2 is degenerate, so its warning is
    // expected once bad is 3 or more.
    for (std::size_t f = 0; f < bad; ++f)
      if (good.mesh_normals[f] == float_triple{0, 0, 0}) warnings += warning;
    EXPECT_EQ(console_output(), warnings) << bad;
    ASSERT_EQ(mesh.mesh_normals.size(), good.mesh_faces.size());
    for (std::size_t f = 0; f < mesh.mesh_faces.size(); ++f) {
      const float_triple expected = f < bad ? good.mesh_normals[f] : float_triple{0, 0, 0};
      EXPECT_EQ(mesh.mesh_normals[f], expected) << bad << " " << f;
    }
  }
}

TEST(FaceNormals, CornerProductsAndTheirAverage) {
  struct normal_case {
    const char* what;
    std::vector<float_triple> corners;  // the fourth index repeats the last listed corner
    float_triple expected;
  };
  // In the last case the product at corner 2 is (0, 0, -5) x (0, -5, -5) = (-25, 0, 0), which
  // becomes (-1, 0, 0) when divided by its length.
  const normal_case cases[] = {
      {"triangle", {{0, 0, 0}, {10, 0, 0}, {0, 10, 0}}, {0, 0, 1}},
      {"clockwise triangle", {{0, 0, 0}, {0, 10, 0}, {10, 0, 0}}, {0, 0, -1}},
      {"planar quad", {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}}, {0, 0, 1}},
      // Fourth corner equal to the first: corner 0 gives nothing, corner 2 the normal.
      {"quad closing on itself", {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 0, 0}}, {0, 0, 1}},
      // First two corners equal: only the product at corner 2 remains.
      {"quad with a doubled first corner",
       {{0, 0, 0}, {0, 0, 0}, {0, 5, 5}, {0, 5, 0}},
       {-1, 0, 0}},
  };
  for (const normal_case& c : cases) EXPECT_EQ(normal_of(c.corners), c.expected) << c.what;
}

// Each product is brought to unit length before averaging, and the average is not normalised
// again. Here that gives about (-0.289, -0.289, 0.789), with a squared length near 0.79.
TEST(FaceNormals, TwistedQuadIsThePlainAverageOfTwoUnitProducts) {
  // Corner 0: (1,0,0) x (0,1,0) = (0,0,1). Corner 2: (-1,0,-1) x (0,-1,-1) = (-1,-1,1).
  float l2 = static_cast<float>(std::sqrt(3.0));
  // Every intermediate result is cut to a float, as the expected values are compared exactly and a
  // sum kept in double could differ in the last bit.
  float t = static_cast<float>(1.0 / l2);
  float half_sum_xy = static_cast<float>(static_cast<double>(-t) / 2);
  float half_sum_z = static_cast<float>(static_cast<double>(static_cast<float>(1.0 + t)) / 2);
  float_triple n = normal_of({{0, 0, 0}, {1, 0, 0}, {1, 1, 1}, {0, 1, 0}});
  EXPECT_EQ(n, (float_triple{half_sum_xy, half_sum_xy, half_sum_z}));
  // Fails if the average is ever scaled back to unit length.
  EXPECT_LT(n[0] * n[0] + n[1] * n[1] + n[2] * n[2], 0.9f);
}

// A face without area does not stop the run. It gets a zero normal and one warning, and the sound
// face after it is still computed.
TEST(FaceNormals, DegenerateFacesWarnAndGetZero) {
  converter_mesh mesh;
  mesh.mesh_vertices = {{1, 1, 1}, {0, 0, 0}, {10, 0, 0}, {0, 10, 0}, {20, 0, 0}};
  mesh.corners_per_face = 4;
  mesh.mesh_faces = {{0, 0, 0, 0}, {1, 2, 4, 4}, {1, 2, 3, 3}};  // all equal; collinear; sound
  console_open(console_mode::capture);
  compute_face_normals(mesh);
  EXPECT_EQ(console_output(),
            "Could not normalize normal vector.\nCould not normalize normal vector.\n");
  EXPECT_EQ(mesh.mesh_normals[0], (float_triple{0, 0, 0}));
  EXPECT_EQ(mesh.mesh_normals[1], (float_triple{0, 0, 0}));
  EXPECT_EQ(mesh.mesh_normals[2], (float_triple{0, 0, 1}));
}

namespace {

// The normal rule written out plainly: each step in double, each result stored as a float.
float_triple plain_normal(const float_triple& a, const float_triple& b, const float_triple& c,
                          const float_triple& d, int corners) {
  auto f = [](double v) { return static_cast<float>(v); };
  // The cross product of the edges from corner o to the next and to the previous corner. Its sign
  // therefore follows the winding of the face.
  auto product = [&](const float_triple& o, const float_triple& next, const float_triple& prev) {
    const float_triple u{f(double(next[0]) - o[0]), f(double(next[1]) - o[1]),
                         f(double(next[2]) - o[2])};
    const float_triple v{f(double(prev[0]) - o[0]), f(double(prev[1]) - o[1]),
                         f(double(prev[2]) - o[2])};
    return float_triple{f(double(u[1]) * v[2] - double(u[2]) * v[1]),
                        f(double(u[2]) * v[0] - double(u[0]) * v[2]),
                        f(double(u[0]) * v[1] - double(u[1]) * v[0])};
  };
  auto length = [&](const float_triple& v) {
    return f(std::sqrt(double(v[0]) * v[0] + double(v[1]) * v[1] + double(v[2]) * v[2]));
  };
  auto over = [&](const float_triple& v, float l) {
    return float_triple{f(v[0] / double(l)), f(v[1] / double(l)), f(v[2] / double(l))};
  };
  const float_triple p[4] = {a, b, c, d};
  const int n = corners;
  // A quad uses corners 0 and 2, with their neighbours 1, 3 and 3, 1. A triangle uses corners 0
  // and 1, whose neighbours are 1, 2 and 2, 0.
  const float_triple n1 = product(p[0], p[1], p[n - 1]), n2 = product(p[n - 2], p[n - 1], p[n - 3]);
  const float l1 = length(n1), l2 = length(n2);
  // A length of zero means that the corner gives no direction, either because its edges are
  // parallel or because the product vanished in float. The other corner's unit product then stands
  // alone, without halving.
  if (l1 != 0 && l2 != 0) {
    const float_triple u = over(n1, l1), v = over(n2, l2);
    return over({f(double(u[0]) + v[0]), f(double(u[1]) + v[1]), f(double(u[2]) + v[2])}, 2.0f);
  }
  if (l1 != 0) return over(n1, l1);
  if (l2 != 0) return over(n2, l2);
  return {0, 0, 0};
}

}  // namespace

// Random triangles and quads over coordinates of every size (tiny ones whose products vanish
// or fall below the normal floats, huge ones whose products overflow), with repeated corners.
TEST(FaceNormals, MatchThePlainRuleBitForBit) {
  std::mt19937 random(5);
  auto coordinate = [&] {
    // Three of the twelve scales are special: 1e-30, 1e30 and 1e-3. The scale is drawn for each
    // coordinate, so one vertex can mix tiny and huge values.
    const int scale = static_cast<int>(random() % 12);
    const float unit = scale == 0 ? 1e-30f : scale == 1 ? 1e30f : scale == 2 ? 1e-3f : 1.0f;
    if (random() % 16 == 0) return 0.0f;
    return unit * (static_cast<float>(random() % 200001) - 100000.0f) / 16.0f;
  };
  converter_mesh mesh;
  mesh.corners_per_face = 4;
  for (int v = 0; v < 4000; ++v) {
    const float_triple point{coordinate(), coordinate(), coordinate()};
    // Every seventh vertex after the first copies the one before it, so faces can have corners at
    // the same position under different indices.
    mesh.mesh_vertices.push_back(v % 7 == 0 && v > 0 ? mesh.mesh_vertices[v - 1] : point);
  }
  for (int f = 0; f < 20000; ++f) {
    std::array<std::uint16_t, 4> face;
    for (auto& i : face) i = static_cast<std::uint16_t>(random() % mesh.mesh_vertices.size());
    // A third of the faces repeat the third index and are thus triangles in a mesh of four
    // corners.
    if (f % 3 == 0) face[3] = face[2];
    mesh.mesh_faces.push_back(face);
  }
  compute_face_normals(mesh, degenerate_faces::quiet);
  for (std::size_t f = 0; f < mesh.mesh_faces.size(); ++f) {
    const auto& face = mesh.mesh_faces[f];
    const auto& v = mesh.mesh_vertices;
    // What makes a face a triangle is the repeated index, not an equal position. The plain rule is
    // given 3 corners then, and so averages the products at corners 0 and 1.
    const float_triple expected =
        plain_normal(v[face[0]], v[face[1]], v[face[2]], v[face[3]], face[3] != face[2] ? 4 : 3);
    for (int k = 0; k < 3; ++k) {
      std::uint32_t got, want;
      // The bits are compared rather than the values, because 0 equals -0 and a NaN does not equal
      // itself. The overflowing products can lead to such results.
      std::memcpy(&got, &mesh.mesh_normals[f][k], 4), std::memcpy(&want, &expected[k], 4);
      ASSERT_EQ(got, want) << "face " << f << " component " << k;
    }
  }
}
