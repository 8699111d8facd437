// Objects at the format's limit, 32767 vertices and 32767 faces, through every program that
// takes them, one past the limit refused with one line, and FACECONV at its 5001-entry
// tables and one entry beyond them.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "format/zm.h"
#include "tests/robust/robust_inputs.h"
#include "tests/support/process.h"
#include "tests/support/temp_dir.h"

using namespace zm::format;
using namespace zm::test_support;

namespace {

process_result run_in(const temp_dir& dir, const std::vector<std::string>& argv) {
  process_options options;
  options.cwd = dir.path;
  return run_process(argv, options);
}

// Each face's indices turned to start at the smallest: equal for two faces of the same winding.
std::vector<std::array<std::uint16_t, 3>> windings(const zm_object& object) {
  std::vector<std::array<std::uint16_t, 3>> out;
  for (std::size_t f = 0; f < object.face_count; ++f) {
    std::array<std::uint16_t, 3> w{object.face_indices[3 * f], object.face_indices[3 * f + 1],
                                   object.face_indices[3 * f + 2]};
    std::rotate(w.begin(), std::min_element(w.begin(), w.end()), w.end());
    out.push_back(w);
  }
  return out;
}

// Whether every edge that two faces share runs one way in one and the other way in the other.
bool consistently_wound(const zm_object& object) {
  std::map<std::pair<int, int>, std::vector<bool>> edges;  // the lower index first
  for (const auto& w : windings(object)) {
    for (int c = 0; c < 3; ++c) {
      const int a = w[c], b = w[(c + 1) % 3];
      edges[{std::min(a, b), std::max(a, b)}].push_back(a < b);
    }
  }
  for (const auto& [edge, ways] : edges) {
    if (ways.size() == 2 && ways[0] == ways[1]) return false;
  }
  return true;
}

zm_object read_object(const std::string& bytes) {
  zm_object object;
  EXPECT_EQ(
      read_zm_object(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), object),
      zm_read_result::ok);
  return object;
}

TEST(Largest, ObjectsAtTheFormatsLimitGoThroughEveryProgram) {
  const zm_object strip = long_strip(MAX_COUNT);
  ASSERT_EQ(strip.vertices.size(), 32767u);
  ASSERT_EQ(strip.face_count, 32767u);
  ASSERT_FALSE(consistently_wound(strip));  // a strip's faces alternate as made
  const std::string bytes = text_of(write_zm_object(strip));
  const std::size_t size = zm_file_size(7, MAX_COUNT, MAX_COUNT, 3);
  temp_dir dir;
  dir.write("BIG.ASC", as_asc(strip, true));

  // TRICONV: the same vertices and faces (its normals are its own computation).
  process_result r = run_in(dir, {program_path("TRICONV"), "big"});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string converted = dir.read("BIG.ZM");
  ASSERT_EQ(converted.size(), size);
  const zm_object triconv = read_object(converted);
  EXPECT_TRUE(triconv.vertices == strip.vertices);
  EXPECT_TRUE(triconv.face_indices == strip.face_indices);

  // WFIX sorts and swaps it, keeping its layout and length; a sort after a swap gives the
  // sorted object again, since the seed is turned outward whatever its winding.
  dir.write("STRIP.ZM", bytes);
  std::string sorted;
  for (const char* mode : {"", "-S", ""}) {
    std::vector<std::string> argv = {program_path("WFIX"), "strip.zm"};
    if (*mode) argv.push_back(mode);
    r = run_in(dir, argv);
    ASSERT_EQ(r.status, 0) << mode << r.err;
    const std::string rewritten = dir.read("STRIP.ZM");
    ASSERT_EQ(rewritten.size(), size) << mode;
    EXPECT_TRUE(read_object(rewritten).vertices == strip.vertices) << mode;
    if (*mode) continue;
    const zm_object object = read_object(rewritten);
    EXPECT_TRUE(consistently_wound(object));
    if (sorted.empty()) {
      sorted = rewritten;
    } else {
      EXPECT_TRUE(windings(object) == windings(read_object(sorted))) << "the second sort differs";
    }
  }
  EXPECT_NE(r.out.find("32767/32767 Sorted"), std::string::npos);

  // The viewer loads both and draws them.
  for (const char* name : {"big", "strip.zm"}) {
    r = run_in(dir, {program_path("zmrender"), "--output", "view.png", name});
    EXPECT_EQ(r.status, 0) << name << r.err;
    EXPECT_NE(r.out.find("Verts: 32767   Faces: 32767"), std::string::npos) << name << r.out;
    EXPECT_TRUE(dir.exists("view.png")) << name;
  }
}

// A count of 32768 is one past what a ZM file can say: the readers refuse it in one line.
TEST(Largest, OnePastTheLimitIsRefusedInOneLine) {
  temp_dir dir;
  std::string asc = as_asc(octahedron(zm_layouts()[0]));
  asc.replace(asc.find("Vertices: 6"), 11, "Vertices: 32768");
  dir.write("OVER.ASC", asc);
  std::string zm = text_of(write_zm_object(octahedron(zm_layouts()[0])));
  zm[2] = 0x00;
  zm[3] = static_cast<char>(0x80);  // vertex_count 32768, read as -32768
  dir.write("OVER.ZM", zm);
  struct refusal {
    const char* program;
    std::vector<std::string> args;
    std::string line;
  };
  const refusal cases[] = {
      {"TRICONV", {"over"}, "The Tri-mesh has 32768 vertices; a ZM file holds 0 to 32767.\n"},
      {"WFIX", {"over.zm"}, "Cannot rewrite this file: its vertex count is above 32767.\n"},
      {"zmrender",
       {"over.zm"},
       "zmrender: OVER.ZM: The vertex count 32768 is above the limit of 32767\n"},
  };
  for (const refusal& c : cases) {
    std::vector<std::string> argv = {program_path(c.program)};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    const process_result r = run_in(dir, argv);
    EXPECT_EQ(r.status, 1) << c.program;
    EXPECT_EQ(r.err, c.line) << c.program;
    EXPECT_EQ(dir.entries(), (std::vector<std::string>{"OVER.ASC", "OVER.ZM"})) << c.program;
    EXPECT_EQ(dir.read("OVER.ZM"), zm) << c.program;
  }
}

TEST(Largest, FaceconvHolds5001VerticesAndFacesAndStopsAtThe5002nd) {
  struct table_case {
    const char* name;
    int faces;
    int vertices;
    std::string limit_line;  // empty: the drawing fits
  };
  const table_case cases[] = {
      {"5001 faces", 5001, 4, ""},
      {"5002 faces", 5002, 4,
       "The drawing needs more than 5001 faces, the most FACECONV holds.\n"
       "Runtime error 201 at 0004:0262.\n"
       "TABLE.DXF:140059: the 3DFACE read here would be face 5002\n"},
      {"5001 vertices", 1251, 5001, ""},
      {"5002 vertices", 1251, 5002,
       "The drawing needs more than 5001 vertices, the most FACECONV holds.\n"
       "Runtime error 201 at 0004:0214.\n"
       "TABLE.DXF:35019: the corner read here would be vertex 5002\n"},
  };
  for (const table_case& c : cases) {
    temp_dir dir;
    dir.write("TABLE.DXF", dxf_with_counts(c.faces, c.vertices));
    const process_result r = run_in(dir, {program_path("FACECONV"), "table"});
    if (c.limit_line.empty()) {
      ASSERT_EQ(r.status, 0) << c.name << r.err;
      const zm_object object = read_object(dir.read("TABLE.ZM"));
      EXPECT_EQ(object.vertices.size(), static_cast<std::size_t>(c.vertices)) << c.name;
      EXPECT_EQ(object.face_count, static_cast<std::size_t>(c.faces)) << c.name;
    } else {
      EXPECT_EQ(r.status, 201) << c.name;
      EXPECT_EQ(r.err, c.limit_line) << c.name;
      EXPECT_EQ(dir.entries(), std::vector<std::string>{"TABLE.DXF"}) << c.name;
    }
  }
}

}  // namespace
