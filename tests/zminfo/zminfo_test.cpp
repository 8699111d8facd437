// zminfo run as a program: the text for people, the JSON for scripts, and the failures.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "format/zm.h"
#include "tests/support/process.h"
#include "tests/support/temp_dir.h"

using namespace zm::format;
using namespace zm::test_support;

namespace {

// The file names in the arguments are looked up in the temporary directory, which is the child's
// working directory.
process_result run_info(const temp_dir& dir, std::vector<std::string> args) {
  args.insert(args.begin(), program_path("zminfo"));
  process_options options;
  options.cwd = dir.path;
  return run_process(args, options);
}

// A square of two triangles facing +z, and one more triangle apart from it; then any vertices
// used by no face.
std::string strip_and_triangle(const std::vector<zm_triple>& unused = {}) {
  zm_object o;
  o.flags = FLAG_VERTICES | FLAG_FACES | FLAG_FACE_NORMALS;
  // The first four corners are the square at z 0, the last three the triangle at z 5. They share
  // no corner, which makes two parts.
  o.vertices = {{0, 0, 0},  {10, 0, 0}, {0, 10, 0}, {10, 10, 0},
                {50, 0, 5}, {60, 0, 5}, {50, 10, 5}};
  // Unused vertices go after the seven, so the face indices below stay valid whatever a test adds.
  o.vertices.insert(o.vertices.end(), unused.begin(), unused.end());
  o.vertices_per_face = 3;
  // The square's triangles share the edge 1-2 and run it in opposite ways, so it counts as sound
  // and leaves four boundary edges.
  o.face_indices = {0, 1, 2, 1, 3, 2, 4, 5, 6};
  o.face_count = 3;
  o.face_normals = {{0, 0, 256}, {0, 0, 256}, {0, 0, 256}};
  std::vector<unsigned char> bytes = write_zm_object(o);
  return std::string(bytes.begin(), bytes.end());
}

}  // namespace

TEST(Zminfo, TextForPeople) {
  temp_dir dir;
  dir.write("STRIP.ZM", strip_and_triangle());
  process_result r = run_info(dir, {"strip"});  // found as STRIP.ZM
  EXPECT_EQ(r.status, 0) << r.err;
  // The square lies in a plane through the origin and so has volume 0. The triangle is 5 above the
  // origin with twice its area equal to 100: 500 as six times the volume, or 83.3. Its centroid is
  // also the farthest out, which makes face 2 the seed, and the sort can't cross to the square.
  EXPECT_EQ(r.out,
            "strip: 7 vertices, 3 faces of 3 indices; sections: vertices, faces, face normals\n"
            "  box: x 0 to 60, y 0 to 10, z 0 to 5\n"
            "  0 bytes after the object\n"
            "  0 faces repeat a vertex\n"
            "  2 parts:\n"
            "    part 1: 2 faces, 5 edges, open, volume 0.0 (flat)\n"
            "      4 boundary edges, 0 edges with three or more faces, 0 edges run the same way "
            "by two faces\n"
            "      0 flat faces, 0 duplicate faces\n"
            "    part 2: 1 face, 3 edges, open, volume 83.3 (outward)\n"
            "      3 boundary edges, 0 edges with three or more faces, 0 edges run the same way "
            "by two faces\n"
            "      0 flat faces, 0 duplicate faces\n"
            "  WFIX: seed face 2 in part 2, kept as it faces; the sort reaches 1 of 3 faces\n");
}

TEST(Zminfo, JsonForScriptsAndOneLineForEachFileItCannotRead) {
  temp_dir dir;
  dir.write("STRIP.ZM", strip_and_triangle());
  // Twenty bytes are too few for the object, so this file must fail while those after it are still
  // read.
  dir.write("CUT.ZM", strip_and_triangle().substr(0, 20));
  dir.write("a \"quoted\" name.zm", strip_and_triangle());
  process_result r =
      run_info(dir, {"--json", "STRIP.ZM", "CUT.ZM", "none.zm", "a \"quoted\" name.zm"});
  // One unreadable file is enough for status 1, even though the report for the others is complete.
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err,
            "zminfo: CUT.ZM: the file ends too soon, after 20 bytes\nzminfo: NONE.ZM: No such file "
            "or directory\n");
  nlohmann::json files = nlohmann::json::parse(r.out);  // throws on text that is not JSON
  // Files that could not be read leave no entry, so the quoted name, fourth in the arguments, is
  // at index 1.
  ASSERT_EQ(files.size(), 2u);
  EXPECT_EQ(files[1]["file"], "a \"quoted\" name.zm");
  const nlohmann::json& strip = files[0];
  EXPECT_EQ(strip["faces"], 3);
  EXPECT_EQ(strip["box"]["high"], nlohmann::json::parse("[60, 10, 5]"));
  ASSERT_EQ(strip["parts"].size(), 2u);
  EXPECT_EQ(strip["parts"][0]["boundary_edges"], 4);
  EXPECT_EQ(strip["parts"][0]["closed"], false);
  EXPECT_EQ(strip["wfix"]["seed_face"], 2);
  // The JSON counts parts from 0, where the text for people calls the same one part 2.
  EXPECT_EQ(strip["wfix"]["seed_part_index"], 1);
  EXPECT_EQ(strip["wfix"]["faces_reached"], 1);

  r = run_info(dir, {"--json", "-o", "report.json", "STRIP.ZM"});
  EXPECT_EQ(r.status, 0);
  // With -o the JSON goes to the file and standard output has nothing but this line.
  EXPECT_EQ(r.out, "Wrote report.json\n");
  EXPECT_EQ(nlohmann::json::parse(dir.read("report.json"))[0]["vertices"], 7);
}

TEST(Zminfo, SaysTheVerticesOfNoFaceAndWhetherOneSetsShowsDistance) {
  // The strip's largest coordinate is 60. A vertex at 70 exceeds it and sets the distance; one at
  // -80 does not count, being negative, and one at 60 merely equals it. With no unused vertex both
  // the line and the keys are absent.
  struct {
    std::vector<zm_triple> unused;
    std::string line, keys;  // the text's line after "faces repeat", the JSON's last keys
  } cases[] = {
      {{}, "", ""},
      {{{70, 0, 0}},
       "  1 vertex used by no face; one holds the largest positive coordinate and so sets "
       "show's distance\n",
       ",\"vertices_used_by_no_face\":1,\"unused_vertex_sets_distance\":true"},
      {{{-80, 0, 0}, {60, 60, -60}},
       "  2 vertices used by no face\n",
       ",\"vertices_used_by_no_face\":2,\"unused_vertex_sets_distance\":false"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.line);
    temp_dir dir;
    dir.write("STRIP.ZM", strip_and_triangle(c.unused));
    process_result r = run_info(dir, {"STRIP.ZM"});
    EXPECT_EQ(r.status, 0) << r.err;
    const std::string before = "  0 faces repeat a vertex\n";
    ASSERT_NE(r.out.find(before), r.out.npos) << r.out;
    // The 9 is the length of "  2 parts". Taking the next line as well proves that nothing else
    // stands between, and in the first case that no line was added.
    EXPECT_EQ(r.out.substr(r.out.find(before) + before.size(), c.line.size() + 9),
              c.line + "  2 parts");
    r = run_info(dir, {"--json", "STRIP.ZM"});
    EXPECT_EQ(r.status, 0) << r.err;
    // The raw text is compared, since parsing would lose the order of the keys: the new ones must
    // come last, after the WFIX object is closed.
    EXPECT_TRUE(r.out.ends_with("\"faces_reached\":1}" + c.keys + "}]\n")) << r.out;
  }
}
