#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "tools/zmimport/simplify_mesh.h"
#include "tools/zmimport/weld_mesh.h"

using namespace zm::tools::zmimport;

namespace {

// A closed torus of rings x sides quads, two triangles each, around the z axis.
triangle_mesh torus(std::uint32_t rings, std::uint32_t sides) {
  triangle_mesh m;
  const double pi = std::acos(-1.0);
  for (std::uint32_t i = 0; i < rings; ++i) {
    for (std::uint32_t j = 0; j < sides; ++j) {
      double u = 2 * pi * i / rings, v = 2 * pi * j / sides;
      double r = 600 + 300 * std::cos(v);
      m.positions.push_back({static_cast<float>(r * std::cos(u)),
                             static_cast<float>(r * std::sin(u)),
                             static_cast<float>(300 * std::sin(v))});
    }
  }
  auto at = [&](std::uint32_t i, std::uint32_t j) { return (i % rings) * sides + j % sides; };
  for (std::uint32_t i = 0; i < rings; ++i) {
    for (std::uint32_t j = 0; j < sides; ++j) {
      m.triangles.push_back({at(i, j), at(i + 1, j), at(i + 1, j + 1)});
      m.triangles.push_back({at(i, j), at(i + 1, j + 1), at(i, j + 1)});
    }
  }
  return m;
}

// Checks what every result must be: within the limits, valid indices, no repeated vertex, no
// unused vertex.
void expect_well_formed(const triangle_mesh& m, std::size_t max_faces, std::size_t max_vertices) {
  EXPECT_LE(m.triangles.size(), max_faces);
  EXPECT_LE(m.positions.size(), max_vertices);
  std::vector<bool> used(m.positions.size());
  for (const triangle& t : m.triangles) {
    for (std::uint32_t i : t) {
      ASSERT_LT(i, m.positions.size());
      used[i] = true;
    }
    EXPECT_TRUE(t[0] != t[1] && t[1] != t[2] && t[0] != t[2]);
  }
  EXPECT_TRUE(std::all_of(used.begin(), used.end(), [](bool u) { return u; }));
}

float extent(const triangle_mesh& m, int axis) {
  float lo = 1e30f, hi = -1e30f;
  for (const position& p : m.positions) {
    lo = std::min(lo, p[axis]);
    hi = std::max(hi, p[axis]);
  }
  return hi - lo;
}

}  // namespace

TEST(SimplifyMesh, WithinTheLimitsNothingChanges) {
  triangle_mesh m = torus(40, 20);
  triangle_mesh before = m;
  simplify_result r = simplify_mesh(m, 1600, 800);
  EXPECT_FALSE(r.simplified);
  EXPECT_EQ(m.positions, before.positions);
  EXPECT_EQ(m.triangles, before.triangles);
}

TEST(SimplifyMesh, ReachesTheFaceLimitAndKeepsTheShape) {
  triangle_mesh m = torus(300, 100);  // 60000 faces, 30000 vertices
  for (std::size_t limit : {32767u, 5000u, 500u}) {
    SCOPED_TRACE(limit);
    triangle_mesh s = m;
    simplify_result r = simplify_mesh(s, limit, 32767);
    EXPECT_TRUE(r.simplified);
    expect_well_formed(s, limit, 32767);
    EXPECT_GE(s.triangles.size(), limit * 8 / 10);  // not reduced far beyond the need
    for (int axis = 0; axis < 3; ++axis)
      EXPECT_NEAR(extent(s, axis), extent(m, axis), 0.05 * extent(m, axis));
  }
}

TEST(SimplifyMesh, ReachesTheVertexLimitOfALooseSoup) {
  // 4000 triangles that share no vertex: 12000 vertices for a limit of 3000, and no edge
  // collapse can join two of them.
  triangle_mesh m;
  for (std::uint32_t t = 0; t < 4000; ++t) {
    float x = static_cast<float>(t % 64) * 10, y = static_cast<float>(t / 64) * 10;
    std::uint32_t base = static_cast<std::uint32_t>(m.positions.size());
    m.positions.insert(m.positions.end(), {{x, y, 0}, {x + 4, y, 0}, {x, y + 4, 1}});
    m.triangles.push_back({base, base + 1, base + 2});
  }
  simplify_result r = simplify_mesh(m, 32767, 3000);
  EXPECT_TRUE(r.simplified);
  ASSERT_FALSE(m.triangles.empty());
  expect_well_formed(m, 32767, 3000);
}

TEST(SimplifyMesh, LeavesNoFlatOrDoubledFaceOnWholeUnits) {
  triangle_mesh m = torus(300, 100);
  round_positions(m);
  weld_rounded_mesh(m);
  for (std::size_t limit : {32767u, 2000u}) {
    SCOPED_TRACE(limit);
    triangle_mesh s = m;
    simplify_mesh(s, limit, 32767);
    expect_well_formed(s, limit, 32767);
    std::set<triangle> faces;
    for (triangle t : s.triangles) {
      std::sort(t.begin(), t.end());
      EXPECT_TRUE(faces.insert(t).second) << t[0] << " " << t[1] << " " << t[2];
    }
    for (const position& p : s.positions)
      for (float c : p) EXPECT_EQ(c, std::nearbyint(c));  // the simplifier moves no vertex
    triangle_mesh again = s;
    EXPECT_EQ(drop_collinear_triangles(again), 0u);
  }
}
