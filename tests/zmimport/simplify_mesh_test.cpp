/*
 * Runs simplify_mesh on generated shapes (a torus, a sphere, thin boxes and a loose soup) and
 * checks that it meets the face and vertex limits without harming the surface. The generators
 * produce meshes of known size, mostly rounded to whole units and merged before use. Most tests
 * simplify a copy and keep the input as the reference for extents, surface faults and folded
 * faces. The counts the simplifier reports are compared with counts taken separately from the
 * meshes, so a wrong report fails as well as a wrong mesh.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "tools/zmimport/simplify_mesh.h"
#include "tools/zmimport/surface_check.h"
#include "tools/zmimport/vertex_merge.h"
#include "tools/zmimport/weld_mesh.h"

using namespace zm::tools::zmimport;

namespace {

// A closed torus of rings x sides quads, two triangles each, around the z axis.
triangle_mesh torus(std::uint32_t rings, std::uint32_t sides) {
  // The tube has radius 300 and its centre runs 600 from the axis, so the shape spans 1800 in x
  // and y and 600 in z. There are rings * sides vertices and twice as many faces.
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
  // Wraps both indices, so the last ring and side join the first through the same vertices and the
  // surface closes without a seam. With 40 rings and 20 sides, at(40, 3) is vertex 3.
  auto at = [&](std::uint32_t i, std::uint32_t j) { return (i % rings) * sides + j % sides; };
  for (std::uint32_t i = 0; i < rings; ++i) {
    for (std::uint32_t j = 0; j < sides; ++j) {
      // The two triangles run along their shared diagonal in opposite directions, as a surface
      // wound one way needs.
      m.triangles.push_back({at(i, j), at(i + 1, j), at(i + 1, j + 1)});
      m.triangles.push_back({at(i, j), at(i + 1, j + 1), at(i, j + 1)});
    }
  }
  return m;
}

// A cube of n x n quads a side, two triangles each, wound outward, its corners pushed out onto
// a sphere of radius 1000 or its height squeezed to 2 * half_height, in whole units.
triangle_mesh cube_shape(int n, bool round, double half_height) {
  triangle_mesh m;
  // Maps 0..n onto -1..1, with both ends exact, so neighbouring sides of the cube meet at equal
  // coordinates.
  auto c = [&](int i) { return -1.0 + 2.0 * i / n; };
  for (int axis = 0; axis < 3; ++axis) {
    for (double side : {-1.0, 1.0}) {
      auto corner = [&](int i, int j) {
        double p[3];
        // Taking the other two axes in cyclic order keeps the frame right-handed on all three
        // axes, so one winding rule serves them all.
        p[axis] = side, p[(axis + 1) % 3] = c(i), p[(axis + 2) % 3] = c(j);
        double scale = round ? 1000 / std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]) : 1000;
        m.positions.push_back({static_cast<float>(p[0] * scale), static_cast<float>(p[1] * scale),
                               static_cast<float>(p[2] * (round ? scale : half_height))});
        return static_cast<std::uint32_t>(m.positions.size() - 1);
      };
      for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
          std::uint32_t a = corner(i, j), b = corner(i + 1, j), d = corner(i + 1, j + 1),
                        e = corner(i, j + 1);
          // Seen from outside, a, b, d turns counterclockwise on the positive side and clockwise
          // on the negative one, so the latter swaps two corners.
          if (side > 0) {
            m.triangles.push_back({a, b, d});
            m.triangles.push_back({a, d, e});
          } else {
            m.triangles.push_back({a, d, b});
            m.triangles.push_back({a, e, d});
          }
        }
      }
    }
  }
  // Each quad has pushed four corners of its own, so the surface is connected only once equal
  // positions are merged, and rounding has to come first to make them equal. With n = 40 and
  // half_height 3, wall rows 0.15 apart round to the seven heights -3 to 3 and join.
  round_positions(m);
  merge_equal_positions(m);
  compact_positions(m);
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
      // Guards the write to used below. A fatal failure here leaves just this helper, and the
      // calling test goes on.
      ASSERT_LT(i, m.positions.size());
      used[i] = true;
    }
    EXPECT_TRUE(t[0] != t[1] && t[1] != t[2] && t[0] != t[2]);
  }
  // Also true for an empty mesh, so callers that need faces left check that themselves.
  EXPECT_TRUE(std::all_of(used.begin(), used.end(), [](bool u) { return u; }));
}

// The size along one axis over all positions, used or not. An empty mesh would give a meaningless
// negative value.
float extent(const triangle_mesh& m, int axis) {
  float lo = 1e30f, hi = -1e30f;
  for (const position& p : m.positions) {
    lo = std::min(lo, p[axis]);
    hi = std::max(hi, p[axis]);
  }
  return hi - lo;
}

}  // namespace

// This torus has exactly 800 vertices and 1600 faces, so both limits are inclusive.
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
    // For a limit of 500 the result must keep at least 400 faces.
    EXPECT_GE(s.triangles.size(), limit * 8 / 10);  // not reduced far beyond the need
    for (int axis = 0; axis < 3; ++axis)
      EXPECT_NEAR(extent(s, axis), extent(m, axis), 0.05 * extent(m, axis));
  }
}

TEST(SimplifyMesh, ReachesTheVertexLimitOfALooseSoup) {
  // 4000 triangles that share no vertex: 12000 vertices for a limit of 3000, and no edge
  // collapse can join two of them.
  triangle_mesh m;
  // Triangles 4 units wide stand 10 apart in rows of 64, so no two corners coincide.
  for (std::uint32_t t = 0; t < 4000; ++t) {
    float x = static_cast<float>(t % 64) * 10, y = static_cast<float>(t / 64) * 10;
    std::uint32_t base = static_cast<std::uint32_t>(m.positions.size());
    m.positions.insert(m.positions.end(), {{x, y, 0}, {x + 4, y, 0}, {x, y + 4, 1}});
    m.triangles.push_back({base, base + 1, base + 2});
  }
  // The face limit is far above 4000, so the vertex limit alone forces the reduction. Without
  // shared corners, 3000 vertices carry at most 1000 triangles.
  simplify_result r = simplify_mesh(m, 32767, 3000);
  EXPECT_TRUE(r.simplified);
  ASSERT_FALSE(m.triangles.empty());
  expect_well_formed(m, 32767, 3000);
}

TEST(SimplifyMesh, LeavesNoFlatOrDoubledFaceOnWholeUnits) {
  triangle_mesh m = torus(300, 100);
  // Rounding and welding come before simplifying: as vertices are not moved, the result stays on
  // whole units and flat faces can be tested exactly.
  round_positions(m);
  weld_rounded_mesh(m);
  for (std::size_t limit : {32767u, 2000u}) {
    SCOPED_TRACE(limit);
    triangle_mesh s = m;
    simplify_mesh(s, limit, 32767);
    expect_well_formed(s, limit, 32767);
    std::set<triangle> faces;
    for (triangle t : s.triangles) {
      // Sorting the copied indices makes one face compare equal in either winding and from any
      // starting corner: {2, 0, 1} becomes {0, 1, 2}.
      std::sort(t.begin(), t.end());
      EXPECT_TRUE(faces.insert(t).second) << t[0] << " " << t[1] << " " << t[2];
    }
    for (const position& p : s.positions)
      for (float c : p) EXPECT_EQ(c, std::nearbyint(c));  // the simplifier moves no vertex
    triangle_mesh again = s;
    EXPECT_EQ(drop_collinear_triangles(again), 0u);
  }
}

namespace {

// The faces of simplified on the positions of original, found by their place: the simplifier
// moves no vertex, and the fixtures have no two vertices at one place.
std::vector<triangle> on_original(const triangle_mesh& simplified, const triangle_mesh& original) {
  // Lookup is by exact position, and at() throws for a place the original does not have, so a
  // moved vertex fails the test. If two original vertices shared a place, the later index would
  // win.
  std::map<position, std::uint32_t> index;
  for (std::uint32_t v = 0; v < original.positions.size(); ++v) index[original.positions[v]] = v;
  std::vector<triangle> faces;
  for (const triangle& t : simplified.triangles)
    faces.push_back({index.at(simplified.positions[t[0]]), index.at(simplified.positions[t[1]]),
                     index.at(simplified.positions[t[2]])});
  return faces;
}

// At 300 x 100 the closest vertices, on the inner rim, are about 6.28 units apart, so rounding
// cannot bring two to one point.
triangle_mesh welded_torus(std::uint32_t rings, std::uint32_t sides) {
  triangle_mesh m = torus(rings, sides);
  round_positions(m);
  weld_rounded_mesh(m);
  return m;
}

}  // namespace

TEST(SimplifyMesh, AClosedSurfaceStaysClosedWoundOneWayAndUnfolded) {
  struct {
    const char* name;
    triangle_mesh mesh;
    std::size_t max_faces, max_vertices;
  } cases[] = {
      {"a torus to the face limit", welded_torus(300, 100), 32767, 32767},
      {"a torus far down", welded_torus(300, 100), 500, 32767},
      {"a torus to a vertex limit", welded_torus(300, 100), 32767, 1000},
      {"a sphere", cube_shape(60, true, 0), 2000, 32767},
      // Thin: collapses on the flat sides cost nothing until top and bottom meet back to back.
      {"a flat box", cube_shape(40, false, 3), 200, 32767},
      {"a flat box down to its least", cube_shape(20, false, 3), 12, 32767},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A fault found afterwards can be blamed on the simplifier only if the input had none.
    ASSERT_TRUE(count_surface(c.mesh).sound());
    triangle_mesh s = c.mesh;
    simplify_result r = simplify_mesh(s, c.max_faces, c.max_vertices);
    EXPECT_TRUE(r.simplified);
    EXPECT_FALSE(r.fell_short);
    expect_well_formed(s, c.max_faces, c.max_vertices);
    surface_counts after = count_surface(s);
    EXPECT_TRUE(after.sound()) << after.boundary_edges << " boundary, " << after.crowded_edges
                               << " crowded, " << after.same_way_edges << " same way";
    EXPECT_EQ(after.edges, r.after.edges);
    EXPECT_EQ(r.folded, 0u);
    // Folding is judged against the original surface, so the faces must first be put back on the
    // original's vertex numbers.
    EXPECT_EQ(count_folded_faces(c.mesh, on_original(s, c.mesh)), 0u);
  }
}

TEST(SimplifyMesh, AFaultySurfaceGainsNoFault) {
  triangle_mesh holed = welded_torus(300, 100);
  // Quads are listed two triangles at a time, so forty faces in a row form one hole of twenty
  // neighbouring quads.
  holed.triangles.erase(holed.triangles.begin() + 1000, holed.triangles.begin() + 1040);
  triangle_mesh turned = welded_torus(300, 100);
  // Swapping two corners reverses a face. A step of 997 spreads 61 such faces over the 60000.
  for (std::size_t f = 0; f < turned.triangles.size(); f += 997)
    std::swap(turned.triangles[f][1], turned.triangles[f][2]);
  triangle_mesh finned = welded_torus(300, 100);
  // The new vertex has to be added before the face that refers to it as the last position. The fin
  // gives one edge a third face and adds two open edges.
  finned.positions.push_back({0, 0, 2000});
  finned.triangles.push_back({finned.triangles[0][0], finned.triangles[0][1],
                              static_cast<std::uint32_t>(finned.positions.size() - 1)});
  struct {
    const char* name;
    triangle_mesh mesh;
    std::size_t max_faces;
    bool fell_short;
  } cases[] = {
      {"a torus with a hole", holed, 2000, false},
      {"a torus with faces wound against the rest", turned, 2000, false},
      {"a torus with a fin", finned, 2000, false},
      // Four faces is the least a closed surface takes: the limit is reached by opening it.
      {"a flat box below its least", cube_shape(4, false, 3), 2, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    triangle_mesh s = c.mesh;
    simplify_result r = simplify_mesh(s, c.max_faces, 32767);
    expect_well_formed(s, c.max_faces, 32767);
    EXPECT_FALSE(s.triangles.empty());
    EXPECT_EQ(r.fell_short, c.fell_short);
    surface_counts before = count_surface(c.mesh), after = count_surface(s);
    EXPECT_EQ(r.before.edges, before.edges);
    EXPECT_EQ(r.after.edges, after.edges);
    // The surface may get worse exactly when the simplifier says it fell short, so the flag has to
    // be right in both directions.
    EXPECT_EQ(after.worse_than(before), c.fell_short);
    if (!c.fell_short) {
      EXPECT_LE(r.folded, r.folded_before);
    }
    // Measuring the input against itself gives the folds it already had, the baseline for the
    // check above.
    EXPECT_EQ(r.folded_before, count_folded_faces(c.mesh, c.mesh.triangles));
  }
}
