/*
 * Checks the sample models as geometry built in this process and as files written by running
 * zmsamples. The geometry tests take the models with fractional coordinates, round them as an
 * integer file would, and ask that they stay closed, face outward and fit the viewer's distance.
 * The file tests run the program into a temporary directory and compare its bytes with what the
 * writer functions return here. The vector helpers at the top serve the geometry tests; the last
 * test does its own arithmetic on the integer objects.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>

#include "format/shape_objects.h"
#include "tests/support/process.h"
#include "tests/support/temp_dir.h"
#include "tools/zmsamples/exchange_formats.h"
#include "tools/zmsamples/sample_models.h"

using namespace zm::format;
using namespace zm::tools::model_writers;
using namespace zm::tools::zmsamples;
using namespace zm::test_support;

namespace {

using point = std::array<double, 3>;

point minus(const point& a, const point& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
// Follows the right-hand rule: for a triangle's two edges it points to the side from which the
// corners run counter-clockwise, and its length is twice the area.
point cross(const point& a, const point& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
double dot(const point& a, const point& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// Halves go to the even neighbour in the default rounding mode, so 2.5 becomes 2 and 3.5 becomes
// 4.
point rounded(const point& p) {
  return {std::nearbyint(p[0]), std::nearbyint(p[1]), std::nearbyint(p[2])};
}

point point_of(const zm_triple& v) { return {double(v[0]), double(v[1]), double(v[2])}; }

}  // namespace

TEST(SampleModels, ClosedWoundOutwardAndSoundAfterRounding) {
  for (std::string_view name : SAMPLE_NAMES) {
    sample_model model = *make_sample(name);
    // Closed and consistently wound: every directed edge once, its reverse once.
    std::map<std::pair<int, int>, int> directed;
    for (const std::array<int, 4>& f : model.faces) {
      // A triangle is stored as four indices with the last one repeated. {4, 5, 6, 6} therefore
      // counts as three corners, with the edges 4-5, 5-6 and 6-4; taking it as four would add an
      // edge from 6 to itself.
      int n = f[3] == f[2] ? 3 : 4;
      for (int k = 0; k < n; ++k) ++directed[{f[k], f[(k + 1) % n]}];
    }
    for (const auto& [edge, count] : directed) {
      EXPECT_EQ(count, 1) << name;
      EXPECT_EQ(directed.count({edge.second, edge.first}), 1u) << name;
    }
    // Counter-clockwise seen from outside: the enclosed volume comes out positive. After
    // rounding to integers every triangle keeps an area and the same orientation.
    double volume = 0;
    // Each triangle forms a tetrahedron with the origin, of signed volume a . (b x c) / 6. Over a
    // closed surface the parts outside cancel, so the sum is the enclosed volume.
    for (const std::array<int, 3>& t : triangles_of(model)) {
      const point& a = model.vertices[static_cast<std::size_t>(t[0])];
      const point& b = model.vertices[static_cast<std::size_t>(t[1])];
      const point& c = model.vertices[static_cast<std::size_t>(t[2])];
      volume += dot(a, cross(b, c)) / 6;
      point exact = cross(minus(b, a), minus(c, a));
      point after = cross(minus(rounded(b), rounded(a)), minus(rounded(c), rounded(a)));
      // The product is positive only while the two normals are less than a right angle apart. It
      // is 0 if rounding flattens the triangle and negative if it turns it over.
      EXPECT_GT(dot(exact, after), 0) << name;
    }
    EXPECT_GT(volume, 0) << name;
  }
}

TEST(SampleModels, NothingFartherFromTheCentreThanTheLargestCoordinate) {
  // The viewer stands back 3 times the largest coordinate: a vertex farther out than that
  // (a corner of a cube along the axes) leaves the screen at some angle.
  for (std::string_view name : SAMPLE_NAMES) {
    const sample_model model = *make_sample(name);
    const zm_object object = *ready_made_object(name);
    // The rounded model and the ready-made object go into one list, so both are held to the same
    // limit.
    std::vector<point> vertices;
    for (const point& p : model.vertices) vertices.push_back(rounded(p));
    for (const zm_triple& v : object.vertices) vertices.push_back(point_of(v));
    double largest = 0, farthest = 0;
    for (const point& p : vertices) {
      largest = std::max({largest, p[0], p[1], p[2]});
      farthest = std::max(farthest, std::sqrt(dot(p, p)));
    }
    // A cube with its faces across the axes and a half side of 50 would fail: its corners lie at
    // 50 * sqrt(3), about 86.6, against a limit of 51.
    EXPECT_LE(farthest, largest + 1) << name;  // 1 for the rounding
  }
  // The files' cube is the ready-made one.
  const zm_object ready = *ready_made_object("cube");
  const sample_model cube = make_cube();
  ASSERT_EQ(cube.vertices.size(), ready.vertices.size());
  for (std::size_t i = 0; i < cube.vertices.size(); ++i)
    EXPECT_EQ(rounded(cube.vertices[i]), point_of(ready.vertices[i])) << i;
}

TEST(SampleModels, WritesBothFilesWithCrLfLineEnds) {
  temp_dir dir;  // the output directory is made where missing
  process_result r =
      run_process({program_path("zmsamples"), "-o", dir.file("new/out"), "torus", "cube"});
  ASSERT_EQ(r.status, 0) << r.err;
  std::vector<std::string> written;
  for (const auto& entry : std::filesystem::directory_iterator(dir.file("new/out")))
    written.push_back(entry.path().filename().string());
  // A directory is listed in no particular order, so the names are sorted before they are
  // compared.
  std::sort(written.begin(), written.end());
  EXPECT_EQ(written,
            (std::vector<std::string>{"CUBE.ASC", "CUBE.DXF", "CUBE.OBJ", "CUBE.STL", "TORUS.ASC",
                                      "TORUS.DXF", "TORUS.OBJ", "TORUS.STL"}));
  // The expected contents come from the writers called in this process, so this covers the
  // program's choice of model, name and format.
  sample_model cube = make_cube();
  EXPECT_EQ(dir.read("new/out/CUBE.DXF"), dxf_text(cube));
  EXPECT_EQ(dir.read("new/out/CUBE.ASC"), asc_text(cube));
  EXPECT_EQ(dir.read("new/out/CUBE.OBJ"),
            sample_obj_text(cube));  // the exchange formats, for zmimport
  EXPECT_EQ(dir.read("new/out/CUBE.STL"), stl_bytes(cube));
  for (std::string file : {"CUBE.DXF", "CUBE.ASC", "TORUS.DXF", "TORUS.ASC"}) {
    std::string text = dir.read("new/out/" + file);
    std::size_t lf = 0, crlf = 0;
    // Every line feed is counted, and again if a carriage return stands before it; equal counts
    // mean that no bare line feed got in.
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (text[i] == '\n') ++lf;
      if (text[i] == '\n' && i > 0 && text[i - 1] == '\r') ++crlf;
    }
    EXPECT_GT(lf, 10u) << file;
    EXPECT_EQ(crlf, lf) << file;
    EXPECT_EQ(text.substr(text.size() - 2), "\r\n") << file;
  }
  // A name that is not a sample fails with status 1, and the message has to repeat it.
  process_result bad = run_process({program_path("zmsamples"), "-o", dir.path, "teapot"});
  EXPECT_EQ(bad.status, 1);
  EXPECT_NE(bad.err.find("teapot"), std::string::npos);
}

TEST(SampleModels, WritesTheReadyMadeObjectsWithZm) {
  temp_dir dir;
  // No shape is named, so all three are written, and their paths are listed in the order asserted
  // below.
  process_result r = run_process({program_path("zmsamples"), "--zm", "-o", dir.path});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, dir.path + "/TORUS.ZM\n" + dir.path + "/SPHERE.ZM\n" + dir.path + "/CUBE.ZM\n");
  EXPECT_EQ(dir.entries().size(), 3u);
  // The counts agree with closed triangle meshes, where vertices minus half the faces is 2 for a
  // ball-like shape and 0 for a ring: 8 - 6, 1002 - 1000 and 15000 - 15000.
  const struct {
    const char* name;
    const char* file;
    std::size_t vertices, faces;
  } shapes[] = {{"cube", "CUBE.ZM", 8, 12},
                {"sphere", "SPHERE.ZM", 1002, 2000},
                {"torus", "TORUS.ZM", 15000, 30000}};
  for (const auto& shape : shapes) {
    const zm_object object = *ready_made_object(shape.name);
    const std::vector<unsigned char> bytes = write_zm_object(object);
    EXPECT_EQ(dir.read(shape.file), std::string(bytes.begin(), bytes.end())) << shape.name;
    EXPECT_EQ(object.flags, FLAG_VERTICES | FLAG_FACES | FLAG_FACE_NORMALS) << shape.name;
    EXPECT_EQ(object.vertices.size(), shape.vertices) << shape.name;
    EXPECT_EQ(static_cast<std::size_t>(object.face_count), shape.faces) << shape.name;
    // Every normal points out of the shape: away from the centre, for the torus from the axis
    // side of the tube (its centre line lies at 70 from the axis).
    for (std::size_t f = 0; f < shape.faces; ++f) {
      double centre[3] = {0, 0, 0};
      // The mean of the three corners. With three indices a face, those of face f start at 3 * f.
      for (int c = 0; c < 3; ++c)
        for (int k = 0; k < 3; ++k)
          centre[k] += object.vertices[object.face_indices[3 * f + c]][k] / 3.0;
      // Comparing with a string_view compares the letters; two plain char pointers would compare
      // addresses.
      if (shape.name == std::string_view("torus")) {
        // Moves the origin to the nearest point of the tube's centre line, in the plane across the
        // z axis. A face centre at (100, 0, 20) becomes (30, 0, 20), which points out of the tube.
        const double along = std::hypot(centre[0], centre[1]);
        centre[0] -= 70 * centre[0] / along;
        centre[1] -= 70 * centre[1] / along;
      }
      const zm_triple& n = object.face_normals[f];
      ASSERT_GT(n[0] * centre[0] + n[1] * centre[1] + n[2] * centre[2], 0) << shape.name << f;
    }
  }
}
