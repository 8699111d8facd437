// The modern road: a model with seams on every edge and faces wound either way goes through
// zmimport, then WFIX, and comes out closed and wound counter-clockwise seen from outside.
#include <gtest/gtest.h>

#include <cmath>

#include "format/zm.h"
#include "tests/support/process.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_models.h"

using namespace zm::format;
using namespace zm::tools::model_writers;
using namespace zm::test_support;

namespace {

// A sphere of radius 1 (metres, say) as a triangle soup: no two faces share a vertex record,
// as exported with a seam on every edge (each corner a copy of its position), and every third
// face is wound inside out.
model_mesh inconsistent_sphere() {
  const double pi = std::acos(-1.0);
  const int around = 16, bands = 10;
  std::vector<std::array<float, 3>> ring_points;  // bands - 1 rings, then the two poles
  for (int b = 1; b < bands; ++b) {
    for (int i = 0; i < around; ++i) {
      double latitude = -pi / 2 + pi * b / bands, u = 2 * pi * i / around;
      ring_points.push_back({float(std::cos(latitude) * std::cos(u)),
                             float(std::cos(latitude) * std::sin(u)), float(std::sin(latitude))});
    }
  }
  auto at = [&](int b, int i) {
    if (b == 0) return std::array<float, 3>{0, 0, -1};
    if (b == bands) return std::array<float, 3>{0, 0, 1};
    return ring_points[(b - 1) * around + i % around];
  };
  model_mesh soup;
  auto add = [&](std::array<float, 3> a, std::array<float, 3> b, std::array<float, 3> c) {
    auto base = std::uint32_t(soup.vertices.size());
    bool flip = soup.faces.size() % 3 == 2;
    soup.vertices.insert(soup.vertices.end(), {a, flip ? c : b, flip ? b : c});
    soup.faces.push_back({base, base + 1, base + 2, NO_CORNER});
  };
  for (int b = 0; b < bands; ++b) {
    for (int i = 0; i < around; ++i) {
      if (b > 0) add(at(b, i), at(b, i + 1), at(b + 1, i + 1));
      if (b < bands - 1) add(at(b, i), at(b + 1, i + 1), at(b + 1, i));
    }
  }
  return soup;
}

}  // namespace

TEST(Road, ImportThenWfixGivesAnOutwardWoundObject) {
  temp_dir dir;
  dir.write("ball.obj", encode_obj(inconsistent_sphere()));
  process_options in_dir;
  in_dir.cwd = dir.path;
  process_result r = run_process({program_path("zmimport"), "ball.obj"}, in_dir);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find(" vertices from ball.obj\n"), std::string::npos);
  r = run_process({program_path("WFIX"), "ball"}, in_dir);
  ASSERT_EQ(r.status, 0) << r.err;

  zm_object o;
  ASSERT_EQ(read_zm_object(bytes_of(dir.read("BALL.ZM")), o), zm_read_result::ok);
  EXPECT_EQ(o.vertices.size(), 16u * 9 + 2 + 1);  // the seams joined again; the distance vertex
  ASSERT_EQ(o.face_count, 2u * 16 * 9);
  for (std::size_t f = 0; f < o.face_count; ++f) {
    // Outward: the stored normal points away from the centre, and the corners turn
    // counter-clockwise about it.
    long centroid[3] = {0, 0, 0}, turn[3];
    const zm_triple* p[3];
    for (int c = 0; c < 3; ++c) p[c] = &o.vertices[o.face_indices[3 * f + c]];
    for (int k = 0; k < 3; ++k) centroid[k] = long((*p[0])[k]) + (*p[1])[k] + (*p[2])[k];
    long u[3], w[3];
    for (int k = 0; k < 3; ++k) {
      u[k] = long((*p[1])[k]) - (*p[0])[k];
      w[k] = long((*p[2])[k]) - (*p[0])[k];
    }
    turn[0] = u[1] * w[2] - u[2] * w[1];
    turn[1] = u[2] * w[0] - u[0] * w[2];
    turn[2] = u[0] * w[1] - u[1] * w[0];
    const zm_triple& n = o.face_normals[f];
    EXPECT_GT(centroid[0] * n[0] + centroid[1] * n[1] + centroid[2] * n[2], 0) << "face " << f;
    EXPECT_GT(turn[0] * n[0] + turn[1] * n[1] + turn[2] * n[2], 0) << "face " << f;
  }
}
