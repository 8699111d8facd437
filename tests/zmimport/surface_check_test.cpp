/*
 * Checks count_surface, which sorts the edges of a mesh by how many faces meet there and which way
 * they run, and worse_than, which compares two such counts. The cases vary one tetrahedron, whose
 * four faces share six edges, by removing, turning or adding faces.
 */
#include <gtest/gtest.h>

#include "tools/zmimport/surface_check.h"

using namespace zm::tools::zmimport;

namespace {

// A tetrahedron wound outward, and a fifth vertex above one of its edges.
const std::vector<position> CORNERS = {{0, 0, 0}, {10, 0, 0}, {0, 10, 0}, {0, 0, 10}, {5, 5, 9}};
const std::vector<triangle> TETRAHEDRON = {{0, 2, 1}, {0, 1, 3}, {1, 2, 3}, {0, 3, 2}};

// Both lists are taken by value, so the shared tetrahedron stays unchanged between cases.
std::vector<triangle> with(std::vector<triangle> faces, std::vector<triangle> more) {
  faces.insert(faces.end(), more.begin(), more.end());
  return faces;
}

}  // namespace

TEST(SurfaceCheck, CountsTheEdgesThatOpenTurnOrCrowdTheSurface) {
  struct {
    // The turned face runs along its three edges in the same direction as its neighbours, giving 3
    // same-way edges while the surface stays closed. The fin also runs from 1 to 2 as face {1, 2,
    // 3} does, yet that edge counts as crowded and not as same-way too.
    const char* name;
    std::vector<triangle> triangles;
    std::size_t edges, boundary, crowded, same_way;
    bool closed, sound;
  } cases[] = {
      {"a closed surface wound one way", TETRAHEDRON, 6, 0, 0, 0, true, true},
      {"one face gone: a hole of three edges",
       {TETRAHEDRON.begin(), TETRAHEDRON.end() - 1},
       6,
       3,
       0,
       0,
       false,
       false},
      {"one face wound against the others",
       with({TETRAHEDRON.begin(), TETRAHEDRON.end() - 1}, {{0, 2, 3}}), 6, 0, 0, 3, true, false},
      {"a fin on an edge: three faces there and two rim edges", with(TETRAHEDRON, {{1, 2, 4}}), 8,
       2, 1, 0, false, false},
      {"faces that repeat a vertex take no part", with(TETRAHEDRON, {{1, 1, 4}, {4, 2, 4}}), 6, 0,
       0, 0, true, true},
      {"no faces", {}, 0, 0, 0, 0, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    surface_counts counts = count_surface({CORNERS, c.triangles});
    EXPECT_EQ(counts.edges, c.edges);
    EXPECT_EQ(counts.boundary_edges, c.boundary);
    EXPECT_EQ(counts.crowded_edges, c.crowded);
    EXPECT_EQ(counts.same_way_edges, c.same_way);
    EXPECT_EQ(counts.closed(), c.closed);
    EXPECT_EQ(counts.sound(), c.sound);
  }
}

// Kinds of fault are not offset against each other: {6, 4, 0, 0} is worse than {6, 3, 0, 1}
// because 3 grew to 4, although the last count fell.
TEST(SurfaceCheck, WorseOnlyWhereAKindOfFaultGrows) {
  surface_counts before{6, 3, 0, 1};
  EXPECT_FALSE((surface_counts{6, 3, 0, 1}).worse_than(before));
  EXPECT_FALSE((surface_counts{5, 0, 0, 0}).worse_than(before));
  EXPECT_TRUE((surface_counts{6, 4, 0, 0}).worse_than(before));
  EXPECT_TRUE((surface_counts{6, 0, 1, 0}).worse_than(before));
  EXPECT_TRUE((surface_counts{6, 0, 0, 2}).worse_than(before));
}
