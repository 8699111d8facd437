/*
 * Checks the two steps that bring a mesh onto whole units: round_positions moves the coordinates,
 * then weld_rounded_mesh joins points that now coincide and drops faces that lost their shape. The
 * weld expects rounded input and reports how many points it joined and how many faces it dropped
 * for each reason.
 */
#include <gtest/gtest.h>

#include "tools/zmimport/weld_mesh.h"

using namespace zm::tools::zmimport;

TEST(WeldMesh, RoundsAsTheZmWriterRounds) {
  // Halves go to the even neighbour: 0.5 gives 0, while 1.5 and 2.5 both give 2. At the low end
  // -32767.5 gives -32768.
  triangle_mesh m{{{0.5f, 1.5f, 2.5f}, {-0.5f, -1.5f, -2.49f}, {32766.6f, -32767.5f, 7}}, {}};
  round_positions(m);
  EXPECT_EQ(m.positions, (std::vector<position>{{0, 2, 2}, {0, -2, -2}, {32767, -32768, 7}}));
}

TEST(WeldMesh, JoinsRoundedPointsAndDropsWhatLosesItsShape) {
  struct {
    // In the first case vertex 3 joins vertex 1, so {0, 3, 2} becomes a duplicate of {0, 1, 2} and
    // {1, 3, 2} repeats a vertex. The last case drops nothing, yet its vertices are renumbered in
    // order of first use, so {0, 2, 1} becomes {0, 1, 2}.
    const char* name;
    triangle_mesh mesh;  // already rounded
    std::size_t joined;
    dropped_faces dropped;
    std::vector<position> positions;
    std::vector<triangle> triangles;
  } cases[] = {
      {"two corners at one whole-unit point: the face between them repeats a vertex",
       {{{0, 0, 0}, {10, 0, 0}, {0, 10, 0}, {10, 0, 0}}, {{0, 1, 2}, {0, 3, 2}, {1, 3, 2}}},
       1,
       {1, 0, 1},
       {{0, 0, 0}, {10, 0, 0}, {0, 10, 0}},
       {{0, 1, 2}}},
      {"three different corners on one line",
       {{{0, 0, 0}, {10, 0, 0}, {0, 10, 0}, {5, 5, 0}}, {{0, 1, 2}, {1, 3, 2}}},
       0,
       {0, 1, 0},
       {{0, 0, 0}, {10, 0, 0}, {0, 10, 0}},
       {{0, 1, 2}}},
      {"the same face in the other winding, and turned round",
       {{{0, 0, 0}, {10, 0, 0}, {0, 10, 0}, {0, 0, 10}},
        {{0, 1, 2}, {2, 1, 0}, {1, 2, 0}, {0, 1, 3}}},
       0,
       {0, 0, 2},
       {{0, 0, 0}, {10, 0, 0}, {0, 10, 0}, {0, 0, 10}},
       {{0, 1, 2}, {0, 1, 3}}},
      {"a clean mesh stays as it is",
       {{{0, 0, 0}, {10, 0, 0}, {0, 10, 0}, {0, 0, 10}}, {{0, 2, 1}, {0, 1, 3}, {0, 3, 2}}},
       0,
       {0, 0, 0},
       {{0, 0, 0}, {0, 10, 0}, {10, 0, 0}, {0, 0, 10}},
       {{0, 1, 2}, {0, 2, 3}, {0, 3, 1}}},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    weld_result r = weld_rounded_mesh(c.mesh);
    const dropped_faces& dropped = r.dropped;
    EXPECT_EQ(r.joined, c.joined);
    EXPECT_EQ(dropped.repeating, c.dropped.repeating);
    EXPECT_EQ(dropped.collinear, c.dropped.collinear);
    EXPECT_EQ(dropped.duplicate, c.dropped.duplicate);
    EXPECT_EQ(c.mesh.positions, c.positions);
    EXPECT_EQ(c.mesh.triangles, c.triangles);
  }
}
