// zmrender and zminfo given a model of another kind: the object made in memory is the one
// zmimport (or FACECONV) writes, and the programs show and report it as they would that file.
#include <gtest/gtest.h>

#include "format/file_kind.h"
#include "tests/support/process.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_models.h"
#include "tools/zmimport/model_object.h"

using namespace zm::format;
using namespace zm::test_support;
using namespace zm::tools::zmimport;

namespace {

// One row of the two table-driven tests. The bytes go into a fresh directory under name, and
// writer is then run there and has to leave its result as OUT.ZM, the name both tests read back.
struct model_case {
  std::string name;  // as written and typed
  std::string bytes;
  std::string line;                 // the one line on standard error
  std::vector<std::string> writer;  // the program and arguments that write the same object
};

// Puts bytes in the form that temp_dir's write and read use, so binary models and objects can be
// stored and compared; embedded zeros survive because the range gives the length.
std::string text_of(const std::vector<unsigned char>& bytes) {
  return std::string(bytes.begin(), bytes.end());
}

// One 3DFACE as pairs of group code and value: codes 10, 20, 30 hold the first corner's x, y, z,
// codes 11, 21, 31 the second's, and so on. The corners are (0,0,0), (40,0,0), (40,40,0) and
// (0,40,0), a flat square of side 40.
const std::string SQUARE_DXF =
    "  0\nSECTION\n  2\nENTITIES\n  0\n3DFACE\n  8\n0\n 10\n0\n 20\n0\n 30\n0\n 11\n40\n 21\n0\n"
    " 31\n0\n 12\n40\n 22\n40\n 32\n0\n 13\n0\n 23\n40\n 33\n0\n  0\nENDSEC\n  0\nEOF\n";

// A torus of 33,800 triangles is simplified to the ZM limit on the way.
std::vector<model_case> model_cases() {
  return {
      {"torus.obj",
       encode_obj(torus_test_mesh(24, 12, 300, 100, false)),
       "torus.obj: an OBJ model, imported as zmimport would",
       {"zmimport", "-o", "OUT.ZM", "torus.obj"}},
      {"CUBE.STL",
       text_of(encode_binary_stl(cube_model(3, true))),
       "CUBE.STL: a binary STL model, imported as zmimport would",
       {"zmimport", "-o", "OUT.ZM", "CUBE.STL"}},
      {"big.ply",
       encode_ascii_ply(torus_test_mesh(130, 130, 3000, 1000, true)),
       "big.ply: a PLY model, imported as zmimport would",
       {"zmimport", "-o", "OUT.ZM", "big.ply"}},
      {"SQUARE.DXF",
       SQUARE_DXF,
       "SQUARE.DXF: a DXF drawing, converted as FACECONV would",
       {"FACECONV", "SQUARE.DXF", "OUT.ZM"}},
  };
}

// Takes argv by value, since its first entry is replaced by the program's full path while the
// case's writer list must stay as it is. Running inside dir lets the tests pass bare file names,
// which the expected messages then repeat exactly.
process_result run_in(const temp_dir& dir, std::vector<std::string> argv) {
  argv[0] = program_path(argv[0]);
  process_options in_dir;
  in_dir.cwd = dir.path;
  return run_process(argv, in_dir);
}

}  // namespace

TEST(AnyModel, TheObjectInMemoryIsTheFileZmimportOrFaceconvWrites) {
  for (const model_case& c : model_cases()) {
    SCOPED_TRACE(c.name);
    temp_dir dir;
    dir.write(c.name, c.bytes);
    ASSERT_EQ(run_in(dir, c.writer).status, 0);
    const auto* first = reinterpret_cast<const unsigned char*>(c.bytes.data());
    const model_kind kind = model_kind_of(first, c.bytes.size(), c.bytes.size());
    ASSERT_TRUE(object_made_of(kind));
    // Compared inside EXPECT_TRUE so that a mismatch does not print two binary objects.
    EXPECT_TRUE(text_of(object_of_model(dir.file(c.name), kind)) == dir.read("OUT.ZM"));
  }
}

TEST(AnyModel, ZmrenderAndZminfoShowTheModelAsTheObjectWritten) {
  for (const model_case& c : model_cases()) {
    SCOPED_TRACE(c.name);
    temp_dir dir;
    dir.write(c.name, c.bytes);
    ASSERT_EQ(run_in(dir, c.writer).status, 0);
    process_result model =
        run_in(dir, {"zmrender", "--vga", "--frames", "3", "-o", "a.png", c.name});
    process_result object =
        run_in(dir, {"zmrender", "--vga", "--frames", "3", "-o", "b.png", "OUT.ZM"});
    EXPECT_EQ(model.status, 0);
    EXPECT_EQ(model.err, c.line + "\n");
    // The output is compared only up to "Wrote", because from there on the two runs may differ by
    // their file names, a.png and b.png. Without that word find gives npos and the whole output is
    // compared.
    EXPECT_EQ(model.out.substr(0, model.out.find("Wrote")),
              object.out.substr(0, object.out.find("Wrote")));
    EXPECT_TRUE(dir.read("a.png") == dir.read("b.png"));

    model = run_in(dir, {"zminfo", "--json", c.name});
    object = run_in(dir, {"zminfo", "--json", "OUT.ZM"});
    EXPECT_EQ(model.status, 0);
    EXPECT_EQ(model.err, c.line + "\n");
    std::string as_object = object.out;
    // The reports may differ only in the file name. The 8 is the length of OUT.ZM with its two
    // quotes; if the quoted name were absent, replace would throw and fail the test.
    as_object.replace(as_object.find("\"OUT.ZM\""), 8, "\"" + c.name + "\"");
    EXPECT_EQ(model.out, as_object);
  }
}

TEST(AnyModel, AModelThatCannotBeImportedIsRefusedAsZmimportRefusesIt) {
  temp_dir dir;
  // Vertices and line elements but no face, so the file is recognised as OBJ and still gives
  // nothing to import.
  dir.write("LINES.OBJ", "v 0 0 0\nv 1 0 0\nv 0 1 0\nl 1 2\nl 2 3\n");
  dir.write("TRI.ASC", "Named object: \"Tri\"\nTri-mesh, Vertices: 0     Faces: 0\n");
  const process_result imported = run_in(dir, {"zmimport", "LINES.OBJ"});
  // Keeps the text from the first colon on, dropping the program name in front of it, so that the
  // same reason can be expected after zmrender's or zminfo's own name.
  const std::string reason = imported.err.substr(imported.err.find(':'));
  for (const char* program : {"zmrender", "zminfo"}) {
    SCOPED_TRACE(program);
    process_result r = run_in(dir, {program, "LINES.OBJ"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "LINES.OBJ: an OBJ model, imported as zmimport would\n" +
                         std::string(program) + reason);
    // TRICONV's scenes are still for TRICONV.
    r = run_in(dir, {program, "TRI.ASC"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, std::string(program) +
                         ": TRI.ASC: a 3D Studio ASCII scene, not a ZM object: convert it with "
                         "TRICONV\n");
  }
  // The refused runs, zmimport's included, must leave no output or partial file beside the two
  // inputs.
  EXPECT_EQ(dir.entries(), (std::vector<std::string>{"LINES.OBJ", "TRI.ASC"}));
}
