// zmexport run as a program: the OBJ text it writes, and the files it refuses.
#include <gtest/gtest.h>

#include <filesystem>

#include "format/zm.h"
#include "tests/support/process.h"
#include "tests/support/temp_dir.h"

using namespace zm::format;
using namespace zm::test_support;

namespace {

// Writes small ZM files, runs zmexport on them as a separate program and checks the OBJ text, the
// messages, the exit status and the names left in the directory. The objects share four vertices
// and differ in their indices and normals, so the expected vertex lines and the index limit of 3
// stay the same. The face count follows from the indices given, and the face normal flag is set
// only when normals are passed. Some tests run the program several times in one directory, where
// each run depends on the files left by the one before.
zm_object object_with(std::uint8_t k, std::vector<std::uint16_t> indices,
                      std::vector<zm_triple> normals) {
  zm_object o;
  o.flags = FLAG_VERTICES | FLAG_FACES | (normals.empty() ? 0 : FLAG_FACE_NORMALS);
  o.vertices = {{0, 0, 0}, {100, 0, 0}, {0, -100, 0}, {0, 0, 32767}};
  o.vertices_per_face = k;
  // Must come before the indices are moved away. Eight indices at four per face give 2 faces; a
  // remainder would be dropped, so callers pass whole faces.
  o.face_count = indices.size() / k;
  o.face_indices = std::move(indices);
  o.face_normals = std::move(normals);
  return o;
}

// The flag and the array are set together, with one normal per vertex, so that the written file
// agrees with its flags.
zm_object with_vertex_normals(zm_object o) {
  o.flags |= FLAG_VERTEX_NORMALS;
  o.vertex_normals.assign(o.vertices.size(), {0, 0, 256});
  return o;
}

// Takes the arguments by value because the program's path is put in front of them.
process_result run_export(const temp_dir& dir, std::vector<std::string> args) {
  args.insert(args.begin(), program_path("zmexport"));
  process_options options;
  options.cwd = dir.path;
  return run_process(args, options);
}

}  // namespace

// OBJ counts from 1, so face 0, 2, 1 becomes 1, 3, 2, and the number after "//" is the face's own
// normal. Normals are divided by 256: 154 gives 0.6015625 and -205 gives -0.80078125. With four
// indices, a repeated last index (0, 2, 1, 1) is written as a triangle, while 0, 1, 2, 3 stays a
// quad.
TEST(Zmexport, WritesVerticesNormalsAndFacesInStoredOrder) {
  const std::string v = "v 0 0 0\nv 100 0 0\nv 0 -100 0\nv 0 0 32767\n";
  struct {
    const char* name;
    zm_object object;
    std::string body;
  } cases[] = {
      {"three indices", object_with(3, {0, 2, 1, 1, 2, 3}, {{0, 0, -256}, {154, -205, 1}}),
       v + "vn 0 0 -1\nvn 0.6015625 -0.80078125 0.00390625\nf 1//1 3//1 2//1\nf 2//2 3//2 4//2\n"},
      {"four indices, a triangle and a quad",
       object_with(4, {0, 2, 1, 1, 0, 1, 2, 3}, {{0, 0, 256}, {-256, 0, 0}}),
       v + "vn 0 0 1\nvn -1 0 0\nf 1//1 3//1 2//1\nf 1//2 2//2 3//2 4//2\n"},
      {"no face normals", object_with(3, {3, 2, 1}, {}), v + "f 4 3 2\n"},
      {"vertex normals are not written", with_vertex_normals(object_with(3, {3, 2, 1}, {})),
       v + "f 4 3 2\n"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    temp_dir dir;
    dir.write("OBJ.ZM", write_zm_object(c.object));
    process_result r = run_export(dir, {"OBJ.ZM"});
    EXPECT_EQ(r.status, 0) << r.err;
    std::string header = "# zmexport: OBJ.ZM, 4 vertices, " + std::to_string(c.object.face_count) +
                         (c.object.face_count == 1 ? " face\n" : " faces\n");
    EXPECT_EQ(dir.read("OBJ.obj"), header + c.body);
  }
}

// The derived name follows the spelling of the argument, not of the file found: SHIP.ZM opens
// ship.zm but gives SHIP.obj. A later run that derives ship.obj reuses that file, so only three
// entries remain.
TEST(Zmexport, OutputNames) {
  temp_dir dir;
  std::vector<unsigned char> file = write_zm_object(object_with(3, {0, 1, 2}, {{0, 0, 256}}));
  dir.write("ship.zm", file);
  EXPECT_EQ(run_export(dir, {"SHIP.ZM"}).status, 0);  // found ignoring case
  EXPECT_TRUE(dir.exists("SHIP.obj"));
  EXPECT_EQ(run_export(dir, {"-o", "other.obj", "ship.zm"}).status, 0);
  EXPECT_TRUE(dir.exists("other.obj"));
  EXPECT_EQ(run_export(dir, {"--", "ship.zm"}).status, 0);  // ship.obj means SHIP.obj
  EXPECT_EQ(dir.entries(), (std::vector<std::string>{"SHIP.obj", "other.obj", "ship.zm"}));
  // Named as the originals name it: "ship" is SHIP.ZM, found as ship.zm, in a folder too.
  std::filesystem::create_directory(dir.file("Models"));
  dir.write("Models/ship.zm", file);
  const process_result r = run_export(dir, {"models/ship"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "Wrote models/ship.obj: 4 vertices, 1 face\n");
  // The message keeps the path as typed, while the header line names the file as it exists.
  // Searching backwards from position 0 can match only at the start, so this is a prefix test.
  EXPECT_EQ(dir.read("Models/ship.obj").rfind("# zmexport: Models/ship.zm, ", 0), 0u);
}

TEST(Zmexport, DerivedNameReplacesOnlyAnEarlierExport) {
  // The road cube.obj -> CUBE.ZM -> CUBE.obj would otherwise end in the source model.
  temp_dir dir;
  dir.write("CUBE.ZM", write_zm_object(object_with(3, {0, 1, 2}, {{0, 0, 256}})));
  dir.write("cube.obj", "v 0 0 0\n");
  // The derived name CUBE.obj meets cube.obj when case is ignored, so the run must stop before it
  // touches the model.
  process_result r = run_export(dir, {"CUBE.ZM"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(
      r.err,
      "zmexport: CUBE.obj: exists and was not written by zmexport; -o CUBE.obj replaces it\n");
  EXPECT_EQ(dir.read("cube.obj"), "v 0 0 0\n");
  EXPECT_EQ(dir.entries(), (std::vector<std::string>{"CUBE.ZM", "cube.obj"}));

  EXPECT_EQ(run_export(dir, {"-o", "CUBE.obj", "CUBE.ZM"}).status, 0);  // named: replaced
  std::string exported = dir.read("cube.obj");
  EXPECT_EQ(exported.rfind("# zmexport: CUBE.ZM, 4 vertices", 0), 0u);
  EXPECT_EQ(run_export(dir, {"CUBE.ZM"}).status, 0);  // an earlier export: replaced again
  // Exporting the same object again gives the same bytes, still under the lower-case name already
  // there.
  EXPECT_EQ(dir.read("cube.obj"), exported);
  EXPECT_EQ(dir.entries(), (std::vector<std::string>{"CUBE.ZM", "cube.obj"}));

  // Neither the start of the mark alone nor a directory is an earlier export.
  dir.write("cube.obj", "# zmexport:");
  EXPECT_EQ(run_export(dir, {"CUBE.ZM"}).status, 1);
  EXPECT_EQ(dir.read("cube.obj"), "# zmexport:");
  // The file has to go first, since a directory cannot be created under a name in use.
  std::filesystem::remove(dir.file("cube.obj"));
  std::filesystem::create_directory(dir.file("cube.obj"));
  r = run_export(dir, {"CUBE.ZM"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(
      r.err,
      "zmexport: CUBE.obj: exists and was not written by zmexport; -o CUBE.obj replaces it\n");
}

TEST(Zmexport, RefusesWhatItCannotExportAndWritesNothing) {
  std::vector<unsigned char> good = write_zm_object(object_with(3, {0, 1, 2}, {{0, 0, 256}}));
  // The whole file has 43 bytes: 2 for the flags, 2 for the vertex count, 24 for four vertices, 3
  // for the face header, 6 for three indices and 6 for one normal. One byte less gives the 42 in
  // the message.
  std::vector<unsigned char> truncated(good.begin(), good.end() - 1);
  std::vector<unsigned char> bad_index = write_zm_object(object_with(3, {0, 1, 4}, {}));
  std::vector<unsigned char> five = write_zm_object(object_with(5, {0, 1, 2, 3, 0}, {}));
  // The count is stored low byte first, so 0x00, 0x80 is 32768, one above the limit. The file ends
  // right there, so the expected message also requires the count to be checked before any vertex
  // is read.
  std::vector<unsigned char> huge = {3, 0, 0x00, 0x80};  // vertex_count 32768
  struct {
    const char* name;
    std::vector<unsigned char> bytes;
    std::vector<std::string> args;
    int status;
    std::string err;
  } cases[] = {
      {"missing", {}, {"NONE.ZM"}, 1, "zmexport: NONE.ZM: No such file or directory\n"},
      {"missing, named as the originals name it",
       {},
       {"none"},
       1,
       "zmexport: NONE.ZM: No such file or directory\n"},
      {"truncated",
       truncated,
       {"IN.ZM"},
       1,
       "zmexport: IN.ZM: the file ends too soon, after 42 bytes\n"},
      {"index out of range",
       bad_index,
       {"IN.ZM"},
       1,
       "zmexport: IN.ZM: face 0 uses vertex 4, but the object has 4 vertices\n"},
      {"five indices a face",
       five,
       {"IN.ZM"},
       1,
       "zmexport: IN.ZM: has 5 indices per face; only 3 and 4 are known\n"},
      {"count above 32767", huge, {"IN.ZM"}, 1, "zmexport: IN.ZM: holds a count above 32767\n"},
      {"output is the input",
       good,
       {"-o", "in.zm", "IN.ZM"},
       1,
       "zmexport: in.zm: would replace the input\n"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    temp_dir dir;
    // Empty bytes stand for a case without an input file, and the directory must then still be
    // empty after the run.
    if (!c.bytes.empty()) dir.write("IN.ZM", c.bytes);
    process_result r = run_export(dir, c.args);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(dir.entries(),
              c.bytes.empty() ? std::vector<std::string>{} : std::vector<std::string>{"IN.ZM"});
    // A refusal must also leave the input's bytes as they were, above all when -o names the input
    // in another case.
    if (!c.bytes.empty()) {
      EXPECT_EQ(bytes_of(dir.read("IN.ZM")), c.bytes);
    }
  }
}
