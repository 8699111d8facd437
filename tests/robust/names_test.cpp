// Names as every program resolves them: a name past 255 characters used whole, twins that
// differ only in case (one answer, named in a warning), and a name holding a newline shown
// escaped on its one line.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "format/zm.h"
#include "tests/robust/robust_inputs.h"
#include "tests/support/process.h"
#include "tests/support/temp_dir.h"

using namespace zm::format;
using namespace zm::test_support;

namespace {

const zm_object OCTAHEDRON = octahedron(zm_layouts()[0]);  // 6 vertices, 8 faces
const zm_object STRIP = long_strip(20);                    // 20 vertices, 20 faces

process_result run_in(const temp_dir& dir, std::vector<std::string> argv) {
  argv[0] = program_path(argv[0]);
  process_options options;
  options.cwd = dir.path;
  return run_process(argv, options);
}

std::size_t faces_in(const std::string& bytes) {
  zm_object object;
  if (read_zm_object(bytes_of(bytes), object) != zm_read_result::ok) return 0;
  return object.face_count;
}

// What each program says about the object it read, to tell which file that was.
struct reader_case {
  std::vector<std::string> argv;  // NAME stands for the name given
  std::string octahedron, strip;  // in standard output and error
};
const reader_case READERS[] = {
    {{"zmrender", "NAME", "-o", "out.png"}, "Verts: 6   Faces: 8", "Verts: 20   Faces: 20"},
    {{"zmexport", "NAME", "-o", "-"}, ": 6 vertices, 8 faces", ": 20 vertices, 20 faces"},
    {{"zminfo", "NAME"}, ": 6 vertices, 8 faces", ": 20 vertices, 20 faces"},
};

std::vector<std::string> with_name(std::vector<std::string> argv, const std::string& name) {
  for (std::string& a : argv)
    if (a == "NAME") a = name;
  return argv;
}

}  // namespace

// In a folder of 252 characters, "cube" is CUBE.ZM (CUBE.ASC), never CU.ZM (CU.ASC), which a
// name cut at 255 characters would name.
TEST(Names, ALongNameIsUsedWhole) {
  temp_dir dir;
  const std::string folder(252, 'd');
  std::filesystem::create_directory(dir.file(folder));
  dir.write(folder + "/CUBE.ZM", write_zm_object(OCTAHEDRON));
  dir.write(folder + "/CU.ZM", write_zm_object(STRIP));
  for (const reader_case& c : READERS) {
    const process_result r = run_in(dir, with_name(c.argv, folder + "/cube"));
    EXPECT_EQ(r.status, 0) << c.argv[0] << r.err;
    EXPECT_NE((r.out + r.err).find(c.octahedron), std::string::npos) << c.argv[0];
  }
  dir.write(folder + "/CUBE.ASC", as_asc(OCTAHEDRON));
  dir.write(folder + "/CU.ASC", as_asc(STRIP));
  const std::string strip_bytes = dir.read(folder + "/CU.ZM");
  EXPECT_EQ(run_in(dir, {"TRICONV", folder + "/cube"}).status, 0);
  EXPECT_EQ(faces_in(dir.read(folder + "/CUBE.ZM")), 8u);
  EXPECT_EQ(dir.read(folder + "/CU.ZM"), strip_bytes);

  // show, on two cut files, stops before its window with the name and length of the one read.
  dir.write(folder + "/CUBE.ZM", text_of(write_zm_object(OCTAHEDRON)).substr(0, 20));
  dir.write(folder + "/CU.ZM", text_of(write_zm_object(STRIP)).substr(0, 21));
  const process_result shown = run_in(dir, {"show", folder + "/cube"});
  EXPECT_EQ(shown.status, 100);
  EXPECT_NE(shown.err.find(folder + "/CUBE.ZM: the file ends too soon, after 20 bytes\n"),
            std::string::npos)
      << shown.err;

  // A component longer than the system allows is refused with the system's reason.
  const std::string too_long(300, 'a');
  const process_result r = run_in(dir, {"zmrender", too_long});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "zmrender: " + std::string(300, 'A') + ".ZM: File name too long\n");
}

// TORUS.ZM and torus.zm: the spelling typed where it exists, else the upper-case one, the
// same in every program, with one line naming the twin not taken.
TEST(Names, TwinsGiveEveryProgramOneAnswerAndAWarning) {
  const std::string upper = "TORUS.ZM: also torus.zm here, which differs only in case; ";
  const std::string lower = "torus.zm: also TORUS.ZM here, which differs only in case; ";
  for (const reader_case& c : READERS) {
    for (const char* typed : {"torus", "torus.zm", "TORUS.ZM"}) {
      SCOPED_TRACE(c.argv[0] + " " + typed);
      temp_dir dir;
      dir.write("TORUS.ZM", write_zm_object(OCTAHEDRON));
      dir.write("torus.zm", write_zm_object(STRIP));
      const bool exact_lower = std::string(typed) == "torus.zm";
      const process_result r = run_in(dir, with_name(c.argv, typed));
      EXPECT_EQ(r.status, 0) << r.err;
      EXPECT_NE((r.out + r.err).find(exact_lower ? c.strip : c.octahedron), std::string::npos);
      const std::string warning =
          exact_lower ? lower + "reading torus.zm\n" : upper + "reading TORUS.ZM\n";
      EXPECT_NE(r.err.find(warning), std::string::npos) << r.err;
      EXPECT_EQ(r.err.find("differs"), r.err.rfind("differs")) << "warned once";
    }
  }
  // show, on two cut files, names the one it read and its length before any window.
  for (const char* typed : {"torus", "torus.zm"}) {
    temp_dir dir;
    dir.write("TORUS.ZM", text_of(write_zm_object(OCTAHEDRON)).substr(0, 20));
    dir.write("torus.zm", text_of(write_zm_object(OCTAHEDRON)).substr(0, 21));
    const process_result r = run_in(dir, {"show", typed});
    EXPECT_EQ(r.status, 100);
    const bool exact_lower = std::string(typed) == "torus.zm";
    const std::string name = exact_lower ? "torus.zm" : "TORUS.ZM";
    EXPECT_EQ(r.err.substr(r.err.find('\n', r.err.find("Runtime error")) + 1),
              name + ": the file ends too soon, after " + (exact_lower ? "21" : "20") + " bytes\n");
    EXPECT_EQ(r.err.substr(0, r.err.find('\n') + 1),
              (exact_lower ? lower : upper) + "reading " + name + "\n");
  }
  // WFIX rewrites the one it reads and says so; the twin keeps its bytes.
  for (const char* typed : {"torus", "torus.zm"}) {
    temp_dir dir;
    dir.write("TORUS.ZM", write_zm_object(OCTAHEDRON));
    dir.write("torus.zm", write_zm_object(OCTAHEDRON));
    const std::string before = dir.read("TORUS.ZM");
    const process_result r = run_in(dir, {"WFIX", typed, "-s"});
    EXPECT_EQ(r.status, 0) << r.err;
    const bool exact_lower = std::string(typed) == "torus.zm";
    const std::string& taken = exact_lower ? lower : upper;
    const std::string name = exact_lower ? "torus.zm" : "TORUS.ZM";
    EXPECT_EQ(r.err, taken + "reading " + name + "\n" + taken + "writing " + name + "\n");
    EXPECT_NE(dir.read(name), before) << typed;
    EXPECT_EQ(dir.read(exact_lower ? "TORUS.ZM" : "torus.zm"), before) << typed;
  }
  // The converters read the twin typed and write the derived name.
  for (const char* program : {"TRICONV", "FACECONV"}) {
    const bool asc = std::string(program) == "TRICONV";
    const std::string ext = asc ? ".ASC" : ".DXF", lower_ext = asc ? ".asc" : ".dxf";
    for (const std::string& typed : {std::string("torus"), "torus" + lower_ext}) {
      SCOPED_TRACE(std::string(program) + " " + typed);
      temp_dir dir;
      dir.write("TORUS" + ext, asc ? as_asc(OCTAHEDRON) : as_dxf(OCTAHEDRON));
      dir.write("torus" + lower_ext, asc ? as_asc(STRIP) : as_dxf(STRIP));
      const process_result r = run_in(dir, {program, typed, "OUT"});
      EXPECT_EQ(r.status, 0) << r.err;
      const bool exact_lower = typed != "torus";
      EXPECT_EQ(faces_in(dir.read("OUT.ZM")), exact_lower ? 20u : 8u);
      const std::string taken = exact_lower ? "torus" + lower_ext : "TORUS" + ext;
      const std::string other = exact_lower ? "TORUS" + ext : "torus" + lower_ext;
      EXPECT_EQ(r.err, taken + ": also " + other + " here, which differs only in case; reading " +
                           taken + "\n");
    }
  }
}

// A newline in a name is shown as \n, so that the failure stays one line.
TEST(Names, ANewlineInANameIsShownEscaped) {
  struct newline_case {
    std::vector<std::string> argv;
    std::string err;  // after the run-time error line, for WFIX
  };
  const newline_case cases[] = {
      {{"zmrender", "a\nb"}, "zmrender: A\\nB.ZM: No such file or directory\n"},
      {{"zmexport", "a\nb"}, "zmexport: A\\nB.ZM: No such file or directory\n"},
      {{"zminfo", "a\nb"}, "zminfo: A\\nB.ZM: No such file or directory\n"},
      {{"WFIX", "a\nb"}, "A\\nB.ZM: No such file or directory\n"},
  };
  for (const newline_case& c : cases) {
    temp_dir dir;
    const process_result r = run_in(dir, c.argv);
    EXPECT_NE(r.status, 0) << c.argv[0];
    const std::size_t start = c.argv[0] == "WFIX" ? r.err.find('\n') + 1 : 0;
    EXPECT_EQ(r.err.substr(start), c.err) << c.argv[0];
  }
  // The reports name a file that exists, and one written, the same way.
  temp_dir dir;
  dir.write("a\nb.zm", write_zm_object(OCTAHEDRON));
  process_result r = run_in(dir, {"zminfo", "a\nb.zm"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out.substr(0, r.out.find('\n')),
            "a\\nb.zm: 6 vertices, 8 faces of 3 indices; "
            "sections: vertices, faces, face normals");
  r = run_in(dir, {"zmexport", "a\nb.zm", "-o", "c\td.obj"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "Wrote c\\td.obj: 6 vertices, 8 faces\n");
  EXPECT_TRUE(dir.exists("c\td.obj"));
  // And so do the warnings of bytes after the object.
  std::vector<unsigned char> padded = write_zm_object(OCTAHEDRON);
  padded.push_back(0);
  padded.push_back(0);
  dir.write("e\nf.zm", padded);
  for (const char* program : {"zminfo", "zmexport"}) {
    r = run_in(dir, {program, "e\nf.zm", "-o", "-"});
    EXPECT_EQ(r.status, 0) << program;
    EXPECT_EQ(r.err.substr(0, r.err.find('\n') + 1),
              std::string(program) + ": e\\nf.zm: 2 bytes after the object were not read.\n")
        << program;
  }
}
