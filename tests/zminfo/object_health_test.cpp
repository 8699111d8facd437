/*
 * Builds small ZM objects in memory and checks what examine_object reports about them: the
 * connected parts with their edge counts and volumes, the unsound faces, and how far WFIX's sort
 * would reach. object_of makes an object from corners and faces, write_zm_object turns it into
 * bytes, and examine_object is given both, so the two must describe the same object. The last test
 * parses the same bytes into WFIX's own records and runs the real sort_faces on them, which ties
 * the predicted reach to the sort itself.
 */
#include <gtest/gtest.h>

#include "common/console.h"
#include "format/zm.h"
#include "tools/zminfo/object_health.h"
#include "wfix/object_records.h"
#include "wfix/sort_faces.h"

using namespace zm::common;
using namespace zm::format;
using namespace zm::wfix;
using namespace zm::tools::zminfo;

namespace {

// The cube from -10 to 10 as twelve triangles wound counter-clockwise seen from outside.
constexpr std::uint16_t CUBE[12][3] = {{0, 3, 2}, {0, 2, 1}, {4, 5, 6}, {4, 6, 7},
                                       {0, 1, 5}, {0, 5, 4}, {1, 2, 6}, {1, 6, 5},
                                       {2, 3, 7}, {2, 7, 6}, {3, 0, 4}, {3, 4, 7}};
// Corners 0 to 3 go round the bottom at z -10, and 4 to 7 lie above them in the same order. The
// faces in CUBE depend on this order for their winding.
const std::vector<zm_triple> CUBE_CORNERS = {{-10, -10, -10}, {10, -10, -10}, {10, 10, -10},
                                             {-10, 10, -10},  {-10, -10, 10}, {10, -10, 10},
                                             {10, 10, 10},    {-10, 10, 10}};

// Faces may name a vertex that does not exist or repeat one, since some tests need such objects.
// If there are faces, there must be at least one vertex, because the vertex count is used as a
// divisor below.
zm_object object_of(std::vector<zm_triple> vertices,
                    std::vector<std::array<std::uint16_t, 3>> faces) {
  zm_object o;
  o.flags = FLAG_VERTICES | FLAG_FACES | FLAG_FACE_NORMALS;
  o.vertices = std::move(vertices);
  o.vertices_per_face = 3;
  o.face_count = faces.size();
  for (const auto& f : faces) o.face_indices.insert(o.face_indices.end(), f.begin(), f.end());
  for (const auto& f : faces) {  // along the winding, as the importer stores them
    // The remainder keeps a bad index from reading past the vertices while the stored index stays
    // bad: with four vertices, 9 reads vertex 1 here but is still 9 in face_indices.
    const zm_triple &a = o.vertices[f[0] % o.vertices.size()],
                    &b = o.vertices[f[1] % o.vertices.size()],
                    &c = o.vertices[f[2] % o.vertices.size()];
    int u[3], v[3];
    for (int k = 0; k < 3; ++k) u[k] = b[k] - a[k], v[k] = c[k] - a[k];
    // The normal is the plain cross product, not scaled to a set length. For the face 0, 3, 2 the
    // sides are (0, 20, 0) and (20, 20, 0), which gives (0, 0, -400), pointing out of the bottom.
    // Coordinates must stay small enough for the products to fit 16 bits.
    o.face_normals.push_back({std::int16_t(u[1] * v[2] - u[2] * v[1]),
                              std::int16_t(u[2] * v[0] - u[0] * v[2]),
                              std::int16_t(u[0] * v[1] - u[1] * v[0])});
  }
  return o;
}

std::vector<std::array<std::uint16_t, 3>> cube_faces() {
  std::vector<std::array<std::uint16_t, 3>> faces;
  for (const auto& f : CUBE) faces.push_back({f[0], f[1], f[2]});
  return faces;
}

}  // namespace

TEST(ObjectHealth, KnownObjects) {
  auto flipped = cube_faces();
  // Exchanging two corners turns the face over, so it now runs each of its three edges the same
  // way as its neighbour does. That is where the 3 in the table comes from.
  std::swap(flipped[2][1], flipped[2][2]);
  auto inside_out = cube_faces();
  // With every face turned, neighbours still run their shared edges in opposite ways, so nothing
  // but the sign of the volume changes.
  for (auto& f : inside_out) std::swap(f[1], f[2]);
  auto two_cubes = cube_faces();
  std::vector<zm_triple> two_corners = CUBE_CORNERS;
  // The second cube has corners of its own, numbered from 8, so no edge links it to the first and
  // the two are separate parts.
  for (zm_triple v : CUBE_CORNERS) two_corners.push_back({std::int16_t(v[0] + 100), v[1], v[2]});
  for (const auto& f : CUBE)
    two_cubes.push_back(
        {std::uint16_t(f[0] + 8), std::uint16_t(f[1] + 8), std::uint16_t(f[2] + 8)});
  auto doubled = cube_faces();
  doubled.push_back({0, 2, 3});  // face 0 turned round, back to back with it
  // six_volume is six times the signed volume, which stays a whole number. Each cube face adds
  // 4000, so a sound cube has 48000; turning one face takes away 8000, and an added reversed face
  // takes away 4000. An edge on three faces counts as crowded and not as run the same way, and a
  // part can be closed although some edges are run the same way.
  struct expected_part {
    std::size_t faces, edges, boundary, crowded, same_way;
    bool closed;
    std::int64_t six_volume;
    std::size_t duplicates;
  };
  struct {
    const char* name;
    zm_object object;
    std::vector<expected_part> parts;
    // How many faces the sort reaches from its seed, over all parts: 12 of the 24 for two cubes.
    std::size_t reached;
  } cases[] = {
      {"a closed cube",
       object_of(CUBE_CORNERS, cube_faces()),
       {{12, 18, 0, 0, 0, true, 6 * 8000, 0}},
       12},
      {"the cube inside out",
       object_of(CUBE_CORNERS, inside_out),
       {{12, 18, 0, 0, 0, true, -6 * 8000, 0}},
       12},
      // Face 2 and face 3 share their diagonal; face 2 shares two sides with faces of the sides.
      {"a cube with one face flipped",
       object_of(CUBE_CORNERS, flipped),
       {{12, 18, 0, 0, 3, true, 6 * 8000 - 2 * 4000, 0}},
       12},
      {"an open strip of two triangles",
       object_of({{0, 0, 0}, {10, 0, 0}, {0, 10, 0}, {10, 10, 0}}, {{0, 1, 2}, {1, 3, 2}}),
       {{2, 5, 4, 0, 0, false, 0, 0}},
       2},
      {"two cubes",
       object_of(two_corners, two_cubes),
       {{12, 18, 0, 0, 0, true, 6 * 8000, 0}, {12, 18, 0, 0, 0, true, 6 * 8000, 0}},
       12},
      {"a fin: three faces on one edge",
       object_of({{0, 0, 0}, {0, 0, 10}, {10, 0, 0}, {0, 10, 0}, {-10, -10, 0}},
                 {{0, 1, 2}, {1, 0, 3}, {0, 1, 4}}),
       {{3, 7, 6, 1, 0, false, 0, 0}},
       3},
      {"a face doubled back to back",
       object_of(CUBE_CORNERS, doubled),
       {{13, 18, 0, 3, 0, false, 6 * 8000 - 4000, 1}},
       13},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    object_health h = examine_object(write_zm_object(c.object), c.object);
    // The loop below indexes both lists by the same number, so a different count of parts has to
    // stop the test here.
    ASSERT_EQ(h.parts.size(), c.parts.size());
    for (std::size_t i = 0; i < c.parts.size(); ++i) {
      const part_health& p = h.parts[i];
      const expected_part& e = c.parts[i];
      EXPECT_EQ(p.faces, e.faces);
      EXPECT_EQ(p.edges, e.edges);
      EXPECT_EQ(p.boundary_edges, e.boundary);
      EXPECT_EQ(p.crowded_edges, e.crowded);
      EXPECT_EQ(p.same_way_edges, e.same_way);
      EXPECT_EQ(p.closed(), e.closed);
      EXPECT_EQ(p.six_volume, e.six_volume);
      EXPECT_EQ(p.duplicate_faces, e.duplicates);
    }
    EXPECT_TRUE(h.wfix.rewritable);
    EXPECT_EQ(h.wfix.reached, c.reached);
    EXPECT_EQ(h.bytes_after, 0u);
  }
}

TEST(ObjectHealth, FacesThatAreNotSoundAndBytesAfterTheObject) {
  // One face of each kind: sound, naming vertex 0 twice, flat because its corners all lie on the x
  // axis, and naming vertex 9 of four.
  zm_object o = object_of({{0, 0, 0}, {10, 0, 0}, {0, 10, 0}, {20, 0, 0}},
                          {{0, 1, 2}, {0, 0, 2}, {0, 1, 3}, {0, 1, 9}});
  std::vector<unsigned char> bytes = write_zm_object(o);
  bytes.insert(bytes.end(), {1, 2, 3});
  object_health h = examine_object(bytes, o);
  EXPECT_EQ(h.bytes_after, 3u);
  EXPECT_EQ(h.repeating_faces, 1u);
  EXPECT_EQ(h.bad_index_faces, 1u);
  ASSERT_EQ(h.parts.size(), 1u);  // the flat face 2 shares the edge 0-1 with face 0
  // The repeating face and the one with the bad index are left out of the parts; the flat face is
  // counted in its part.
  EXPECT_EQ(h.parts[0].faces, 2u);
  EXPECT_EQ(h.parts[0].flat_faces, 1u);
  EXPECT_EQ(h.low, (std::array<std::int16_t, 3>{0, 0, 0}));
  EXPECT_EQ(h.high, (std::array<std::int16_t, 3>{20, 10, 0}));
  EXPECT_FALSE(h.wfix.rewritable);  // WFIX refuses the face that names vertex 9

  zm_object none = object_of({{0, 0, 0}}, {});  // faces of no index at all
  // Both fields are changed after object_of, which would set them from its face list. Two faces of
  // no corners at all count as repeating and form no part.
  none.face_count = 2;
  none.vertices_per_face = 0;
  h = examine_object(write_zm_object(none), none);
  EXPECT_EQ(h.repeating_faces, 2u);
  EXPECT_TRUE(h.parts.empty());
}

TEST(ObjectHealth, TheSeedAndWhereTheSortReaches) {
  // Of two cubes the far one holds the seed (the centroid farthest from the origin), and only
  // its own part is reached. Its faces are wound inward, so WFIX turns the seed round.
  auto faces = cube_faces();
  std::vector<zm_triple> corners = CUBE_CORNERS;
  for (zm_triple v : CUBE_CORNERS) corners.push_back({std::int16_t(v[0] + 100), v[1], v[2]});
  for (const auto& f : CUBE)
    faces.push_back({std::uint16_t(f[0] + 8), std::uint16_t(f[2] + 8), std::uint16_t(f[1] + 8)});
  zm_object o = object_of(corners, faces);
  object_health h = examine_object(write_zm_object(o), o);
  ASSERT_TRUE(h.wfix.seed.has_value());
  // Faces 12 to 23 are the far cube's. Which of them is the seed is left open, as several may lie
  // equally far out.
  EXPECT_GE(*h.wfix.seed, 12u);
  EXPECT_EQ(h.wfix.seed_part, std::optional<std::size_t>(1));  // parts of one size: in order
  EXPECT_TRUE(h.wfix.seed_flipped);
  EXPECT_EQ(h.wfix.reached, 12u);
  ASSERT_EQ(h.parts.size(), 2u);
  // The volume still has the sign of the faces as given, although the seed is reported as turned.
  EXPECT_LT(h.parts[1].six_volume, 0);
}

TEST(ObjectHealth, TheReachIsWhatWfixsSortReaches) {
  auto two_cubes = cube_faces();
  std::vector<zm_triple> two_corners = CUBE_CORNERS;
  for (zm_triple v : CUBE_CORNERS) two_corners.push_back({std::int16_t(v[0] + 100), v[1], v[2]});
  for (const auto& f : CUBE)
    two_cubes.push_back(
        {std::uint16_t(f[0] + 8), std::uint16_t(f[2] + 8), std::uint16_t(f[1] + 8)});
  auto fin = cube_faces();
  // Its side 1-6 is an edge of the cube's triangles too, so the fin hangs on two crowded edges and
  // must still be reached.
  fin.push_back({0, 1, 6});  // a third face on the cube's edge 0-1
  struct {
    const char* name;
    zm_object object;
    std::size_t reached;
  } cases[] = {
      {"two cubes, the far one inside out", object_of(two_corners, two_cubes), 12},
      {"a cube with a fin", object_of(CUBE_CORNERS, fin), 13},
      // The seed names vertex 1 twice; over its edge 1-3 it still reaches the strip.
      {"a seed that repeats a vertex",
       object_of({{0, 0, 0}, {10, 0, 0}, {0, 10, 0}, {10, 10, 0}},
                 {{0, 1, 2}, {1, 3, 2}, {1, 1, 3}}),
       3},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<unsigned char> bytes = write_zm_object(c.object);
    object_health h = examine_object(bytes, c.object);
    wfix_object sorted;
    std::string problem;
    ASSERT_EQ(parse_object_records(bytes, sorted, problem), parse_result::ok);
    console_open(console_mode::capture);
    sort_faces(sorted, no_new_face_sorted);
    std::size_t count = 0;
    // The marks are 0 or 1 for each face, so their sum is the number of faces sorted.
    for (std::uint8_t s : sorted.sorted) count += s;
    // The first check compares the prediction with the real sort; the second pins the number, so
    // that both can't drift together unnoticed.
    EXPECT_EQ(h.wfix.reached, count);
    EXPECT_EQ(h.wfix.reached, c.reached);
  }
}
