/*
 * Checks the steps that turn loose triangle corners into an indexed mesh: merging equal positions,
 * dropping triangles that repeat a vertex, and compacting away unused positions. Results are
 * compared by exact index, so the numbering by first use is part of what is tested.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "tools/zmimport/vertex_merge.h"

using namespace zm::tools::zmimport;

namespace {

// Takes corners three at a time. Testing i + 2 against the size leaves out an incomplete last
// triple and copes with an empty list, where size() - 2 would wrap round.
triangle_mesh soup(std::vector<position> corners) {
  triangle_mesh m;
  m.positions = std::move(corners);
  for (std::uint32_t i = 0; i + 2 < m.positions.size(); i += 3)
    m.triangles.push_back({i, i + 1, i + 2});
  return m;
}

}  // namespace

TEST(VertexMerge, JoinsExactlyEqualFloatsOnly) {
  // The nearest float above one: the smallest difference there is at this value must still keep
  // two vertices apart.
  const float next_to_one = std::nextafter(1.0f, 2.0f);
  struct {
    const char* name;
    std::vector<position> corners;
    std::vector<position> vertices;
    std::vector<triangle> triangles;
  } cases[] = {
      {"a seam: two triangles, four shared corners",
       {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}},
       {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}},
       {{0, 1, 2}, {1, 3, 2}}},
      {"minus zero equals zero",
       {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {-0.0f, 0, -0.0f}, {0, 1, 0}, {0, 0, 1}},
       {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
       {{0, 1, 2}, {0, 2, 3}}},
      {"no tolerance",
       {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {next_to_one, 0, 0}, {0, 1, 0}, {0, 0, 1}},
       {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {next_to_one, 0, 0}, {0, 0, 1}},
       {{0, 1, 2}, {3, 2, 4}}},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    triangle_mesh m = soup(c.corners);
    merge_equal_positions(m);
    EXPECT_EQ(m.positions, c.vertices);
    EXPECT_EQ(m.triangles, c.triangles);
  }
}

TEST(VertexMerge, ManyVerticesKeepOrderOfFirstUse) {
  // A grid of quads given as a triangle soup: every inner point is shared by six corners.
  const std::uint32_t n = 300;
  std::vector<position> corners;
  // Shared grid points go through the same arithmetic each time, so their floats are exactly equal
  // and can merge. With n = 300, 540000 corners come down to 301 * 301 = 90601 vertices.
  auto at = [](std::uint32_t x, std::uint32_t y) {
    return position{static_cast<float>(x) * 0.1f, static_cast<float>(y) * 0.1f, 0.5f};
  };
  for (std::uint32_t y = 0; y < n; ++y) {
    for (std::uint32_t x = 0; x < n; ++x) {
      for (position p :
           {at(x, y), at(x + 1, y), at(x + 1, y + 1), at(x, y), at(x + 1, y + 1), at(x, y + 1)})
        corners.push_back(p);
    }
  }
  triangle_mesh m = soup(corners);
  merge_equal_positions(m);
  EXPECT_EQ(m.positions.size(), (n + 1) * (n + 1));
  ASSERT_EQ(m.triangles.size(), 2 * n * n);
  // The number of vertices met so far. An index is either below it, a vertex seen before, or equal
  // to it, the next new one; a larger index would mean a number was skipped.
  std::uint32_t next = 0;
  for (std::size_t t = 0; t < m.triangles.size(); ++t) {
    for (int c = 0; c < 3; ++c) {
      std::uint32_t i = m.triangles[t][c];
      ASSERT_LE(i, next);  // first uses count up one by one
      if (i == next) ++next;
      EXPECT_EQ(m.positions[i], corners[3 * t + c]);
    }
  }
}

TEST(VertexMerge, DropsTrianglesThatRepeatAVertexAndCompacts) {
  triangle_mesh m;
  m.positions = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {0, 1, 0}, {9, 9, 9}};
  m.triangles = {{3, 3, 1}, {2, 1, 3}, {0, 1, 0}, {4, 4, 4}, {1, 2, 0}, {2, 0, 2}};
  EXPECT_EQ(drop_repeating_triangles(m), 4u);
  EXPECT_EQ(m.triangles, (std::vector<triangle>{{2, 1, 3}, {1, 2, 0}}));
  // The remaining triangles use 2, 1, 3 and then 0, which become 0, 1, 2 and 3. Vertex 4 is no
  // longer used and goes, and {1, 2, 0} turns into {1, 0, 3}.
  compact_positions(m);
  EXPECT_EQ(m.positions, (std::vector<position>{{2, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 0}}));
  EXPECT_EQ(m.triangles, (std::vector<triangle>{{0, 1, 2}, {1, 0, 3}}));
}
