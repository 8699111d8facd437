/*
 * Checks scale_mesh, which changes positions in place and returns false with a reason in a string
 * when it refuses a mesh. The cases run through its modes: largest coordinate to a given fit,
 * farthest corner to a radius, and plain factor, with and without centring first. The one-triangle
 * fixture carries a stray far-off position, so the expected figures hold only if measuring follows
 * the triangles and not the whole position list.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tools/zmimport/scale_mesh.h"

using namespace zm::tools::zmimport;

namespace {

triangle_mesh one_triangle(position a, position b, position c) {
  return {{a, b, c, {1e30f, 0, 0}}, {{0, 1, 2}}};  // the last position belongs to no triangle
}

}  // namespace

// Expected values are worked out in double and narrowed to float once, because the comparison is
// exact. In the radius case the corner (3, 4, 0) lies 5 from the origin, so the factor is 5459 /
// 5. With all three corners at the origin there is no extent to divide by, and they must come back
// unchanged.
TEST(ScaleMesh, FitsTheLargestCoordinateOfTheTrianglesExactly) {
  struct {
    const char* name;
    scale_choice choice;
    triangle_mesh mesh;
    std::vector<position> expected;
  } cases[] = {
      {"fit 1000, negative extreme",
       {false, scale_mode::fit, 1000, 1},
       one_triangle({0.1f, 0.2f, 0}, {-0.3f, 0, 0}, {0, 0, 0.15f}),
       {{static_cast<float>(0.1f * 1000.0 / 0.3f), static_cast<float>(0.2f * 1000.0 / 0.3f), 0},
        {-1000, 0, 0},
        {0, 0, static_cast<float>(0.15f * 1000.0 / 0.3f)}}},
      {"fit 32767",
       {false, scale_mode::fit, 32767, 1},
       one_triangle({3, 0, 0}, {0, 7, 0}, {0, 0, 1}),
       {{static_cast<float>(3 * 32767.0 / 7), 0, 0},
        {0, 32767, 0},
        {0, 0, static_cast<float>(32767.0 / 7)}}},
      {"by default the farthest corner becomes 5459 from the origin",
       {false, scale_mode::radius, 0, 1},
       one_triangle({3, 4, 0}, {-2, 0, 0}, {0, 0, 1}),
       {{static_cast<float>(3 * 5459.0 / 5), static_cast<float>(4 * 5459.0 / 5), 0},
        {static_cast<float>(-2 * 5459.0 / 5), 0, 0},
        {0, 0, static_cast<float>(5459.0 / 5)}}},
      {"fit 0 keeps the units",
       {false, scale_mode::fit, 0, 1},
       one_triangle({0.5f, 0, 0}, {0, 2, 0}, {0, 0, 3}),
       {{0.5f, 0, 0}, {0, 2, 0}, {0, 0, 3}}},
      {"scale",
       {false, scale_mode::factor, 0, 2.5},
       one_triangle({0.5f, 0, 0}, {0, -2, 0}, {0, 0, 3}),
       {{1.25f, 0, 0}, {0, -5, 0}, {0, 0, 7.5f}}},
      {"all at the origin",
       {false, scale_mode::fit, 1000, 1},
       one_triangle({0, 0, 0}, {0, 0, 0}, {0, 0, 0}),
       {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string problem;
    ASSERT_TRUE(scale_mesh(c.mesh, c.choice, problem)) << problem;
    // Drops the stray fourth position, whose scaled value is not part of the expectation.
    c.mesh.positions.resize(3);
    EXPECT_EQ(c.mesh.positions, c.expected);
  }
}

// The third mesh is finite, but 1 * 1e300 lies far beyond the float range of about 3.4e38, so an
// overflowing result must be refused as well as bad input.
TEST(ScaleMesh, RefusesCoordinatesThatAreNotFinite) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct {
    scale_choice choice;
    triangle_mesh mesh;
  } cases[] = {
      {{}, one_triangle({nan, 0, 0}, {1, 0, 0}, {0, 1, 0})},
      {{}, one_triangle({0, 0, 0}, {inf, 0, 0}, {0, 1, 0})},
      {{false, scale_mode::factor, 0, 1e300}, one_triangle({0, 0, 0}, {1, 0, 0}, {0, 1, 0})},
  };
  for (auto& c : cases) {
    std::string problem;
    EXPECT_FALSE(scale_mesh(c.mesh, c.choice, problem));
    EXPECT_FALSE(problem.empty());
  }
}

TEST(ScaleMesh, CentresTheBoxOfTheTrianglesBeforeScaling) {
  // The largest coordinate of the uncentred triangle is 110, so 11 becomes 11 * 1000 / 110 = 100.
  auto kept = [](float x) { return static_cast<float>(x * 1000.0 / 110); };
  struct {
    // The box centre (105, 11, 7) comes off first, leaving 5 as the largest coordinate. Fit 1000
    // then means a factor of 200, which turns 5 and 1 into 1000 and 200.
    const char* name;
    scale_choice choice;
    std::vector<position> expected;
  } cases[] = {
      {"centred only", {true, scale_mode::fit, 0, 1}, {{-5, -1, 0}, {5, 1, 0}, {0, 0, 0}}},
      {"centred, then fitted",
       {true, scale_mode::fit, 1000, 1},
       {{-1000, -200, 0}, {1000, 200, 0}, {0, 0, 0}}},
      {"centred, then scaled",
       {true, scale_mode::factor, 0, 3},
       {{-15, -3, 0}, {15, 3, 0}, {0, 0, 0}}},
      {"kept in place, fitted",
       {false, scale_mode::fit, 1000, 1},
       {{kept(100), kept(10), kept(7)}, {1000, kept(12), kept(7)}, {kept(105), 100, kept(7)}}},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A model in the positive octant: its box runs from (100, 10, 7) to (110, 12, 7).
    triangle_mesh mesh = one_triangle({100, 10, 7}, {110, 12, 7}, {105, 11, 7});
    std::string problem;
    ASSERT_TRUE(scale_mesh(mesh, c.choice, problem)) << problem;
    mesh.positions.resize(3);
    EXPECT_EQ(mesh.positions, c.expected);
  }
}
