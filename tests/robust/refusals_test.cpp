// Everyday mistakes, run as processes each in its own directory: an empty output name, a file
// made read-only, two rewrites of one file at once, bytes after the object, and the warnings
// about objects that convert or sort badly. A refusal leaves every file as it was (same bytes,
// same mode) and makes no other file.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <map>
#include <string>
#include <vector>

#include "format/zm.h"
#include "tests/robust/robust_inputs.h"
#include "tests/support/child.h"
#include "tests/support/process.h"
#include "tests/support/temp_dir.h"

using namespace zm::format;
using namespace zm::test_support;

namespace {

// The defaulted comparison takes bytes and mode together, so a program that put back the same
// bytes under other permissions still fails the test.
struct file_state {
  std::string bytes;
  mode_t mode;
  bool operator==(const file_state&) const = default;
};

// Every file in the directory with its bytes and permissions.
std::map<std::string, file_state> snapshot(const temp_dir& dir) {
  // Keyed by name, so comparing two of these maps also catches a file added, removed or renamed,
  // such as a temporary one left behind.
  std::map<std::string, file_state> files;
  for (const std::string& name : dir.entries()) {
    struct stat st;
    stat(dir.file(name).c_str(), &st);
    // The mask keeps the permission, set-id and sticky bits and drops the file type: a regular
    // file after chmod 0444 gives 0444, where st_mode itself is 0100444.
    files[name] = {dir.read(name), st.st_mode & 07777};
  }
  return files;
}

// The tests pass bare names such as "ship", which are looked up in the working directory; that
// ties a run to its own temp_dir and keeps directories out of the expected error lines.
process_result run_in(const temp_dir& dir, const std::vector<std::string>& argv) {
  process_options options;
  options.cwd = dir.path;
  return run_process(argv, options);
}

// Built before main runs, from a layout table in another source file. That works because
// zm_layouts() makes its table on the first call and not at start-up.
const std::string OCTAHEDRON = text_of(write_zm_object(octahedron(zm_layouts()[0])));

TEST(Refusals, EmptyOutputNamesTouchNothing) {
  struct empty_case {
    std::vector<std::string> argv;
    std::string err;
  };
  const std::string converters =
      "The output name is empty: name the file, or leave it out to write SHIP.ZM.\n";
  const std::string wfix =
      "The output name after -O is empty: join it to the option, as -oNAME (no space).\n";
  // WFIX takes the name from the same argument as the option, so "-o" followed by "OUT2" is an
  // empty name, not the name OUT2.
  const empty_case cases[] = {
      {{"FACECONV", "ship", ""}, converters}, {{"TRICONV", "ship", ""}, converters},
      {{"WFIX", "ship", "-o", "OUT2"}, wfix}, {{"WFIX", "ship", "-s", "-O"}, wfix},
      {{"WFIX", "missing", "-o"}, wfix},  // refused before the input is looked for
  };
  for (const empty_case& c : cases) {
    temp_dir dir;
    const zm_object object = octahedron(zm_layouts()[0]);
    // An input for each of the three programs is in place, so in the "ship" cases a missing file
    // cannot be what gives status 1.
    dir.write("SHIP.DXF", as_dxf(object));
    dir.write("SHIP.ASC", as_asc(object));
    dir.write("SHIP.ZM", OCTAHEDRON);
    const auto before = snapshot(dir);
    // A copy, because the case keeps the short program name for the failure messages while the run
    // needs the full path.
    std::vector<std::string> argv = c.argv;
    argv[0] = program_path(argv[0]);
    const process_result r = run_in(dir, argv);
    EXPECT_EQ(r.status, 1) << c.argv[0];
    EXPECT_EQ(r.err, c.err) << c.argv[0];
    EXPECT_EQ(snapshot(dir), before) << c.argv[0];
  }
}

// WFIX puts its result in place by a rename, and a rename needs write permission on the directory,
// not on the file it replaces. Mode 0444 alone would not stop it, so the refusal has to come from
// a check in the program.
TEST(Refusals, WfixLeavesAReadOnlyFileAsItWas) {
  for (const char* mode : {"", "-s"}) {
    temp_dir dir;
    dir.write("SHIP.ZM", OCTAHEDRON);
    ASSERT_EQ(chmod(dir.file("SHIP.ZM").c_str(), 0444), 0);
    const auto before = snapshot(dir);
    std::vector<std::string> argv = {program_path("WFIX"), "ship"};
    // An empty mode means no argument at all; pushing it would hand WFIX an extra empty argument.
    if (*mode) argv.push_back(mode);
    const process_result r = run_in(dir, argv);
    EXPECT_EQ(r.status, 5) << mode;
    EXPECT_EQ(
        r.err,
        "Runtime error 005 at 0041:01B4.\nSHIP.ZM: Permission denied (the file is read-only)\n")
        << mode;
    EXPECT_EQ(snapshot(dir), before) << mode;
  }
}

// Two rewrites of one large object started together end as the two one after the other.
TEST(Refusals, WfixRunsOnOneFileTakeTurns) {
  const std::string strip = text_of(write_zm_object(long_strip(30000)));
  // Reference results from runs that cannot overlap. Both orders are kept because, in the rounds
  // below, either of the two runs may get the file first.
  temp_dir sequential;
  sequential.write("S.ZM", strip);
  ASSERT_EQ(run_in(sequential, {program_path("WFIX"), "s", "-s"}).status, 0);
  const std::string swapped = sequential.read("S.ZM");
  // Without this, a -s that changed nothing would pass the two-swap check in the loop.
  ASSERT_TRUE(swapped != strip);
  ASSERT_EQ(run_in(sequential, {program_path("WFIX"), "s"}).status, 0);
  const std::string swapped_then_sorted = sequential.read("S.ZM");
  // The second order must start from the same bytes as the first, so the strip is put back.
  sequential.write("S.ZM", strip);
  ASSERT_EQ(run_in(sequential, {program_path("WFIX"), "s"}).status, 0);
  ASSERT_EQ(run_in(sequential, {program_path("WFIX"), "s", "-s"}).status, 0);
  const std::string sorted_then_swapped = sequential.read("S.ZM");

  for (int round = 0; round < 4; ++round) {
    temp_dir dir;
    dir.write("S.ZM", strip);
    // Two swaps undo each other, so the file must end as the strip. If both runs read it before
    // either wrote, the later write would leave it swapped once. Whether they overlap depends on
    // timing, hence the several rounds.
    const pid_t a = start_child({program_path("WFIX"), "s", "-s"}, dir.path);
    const pid_t b = start_child({program_path("WFIX"), "s", "-s"}, dir.path);
    // A raw status of 0 means a normal exit with code 0: the run that comes second must wait and
    // succeed, not give up.
    EXPECT_EQ(wait_child(a), 0);
    EXPECT_EQ(wait_child(b), 0);
    EXPECT_TRUE(dir.read("S.ZM") == strip) << "round " << round << ": swapped once, not twice";
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"S.ZM"});

    // This pair starts from the strip again, which the two swaps have just restored.
    const pid_t sort = start_child({program_path("WFIX"), "s"}, dir.path);
    const pid_t swap = start_child({program_path("WFIX"), "s", "-s"}, dir.path);
    EXPECT_EQ(wait_child(sort), 0);
    EXPECT_EQ(wait_child(swap), 0);
    const std::string now = dir.read("S.ZM");
    EXPECT_TRUE(now == swapped_then_sorted || now == sorted_then_swapped) << "round " << round;
  }
}

TEST(Refusals, BytesAfterTheObject) {
  const std::string padded = OCTAHEDRON + "tail";
  for (const char* mode : {"", "-s"}) {
    temp_dir dir;
    dir.write("SHIP.ZM", padded);
    const auto before = snapshot(dir);
    std::vector<std::string> argv = {program_path("WFIX"), "ship"};
    if (*mode) argv.push_back(mode);
    const process_result r = run_in(dir, argv);
    EXPECT_EQ(r.status, 1) << mode;
    EXPECT_EQ(r.err,
              "Cannot rewrite this file: it holds 4 bytes after its face normals, which the "
              "rewrite would drop.\n")
        << mode;
    EXPECT_EQ(snapshot(dir), before) << mode;
  }
  // The viewer reads by the flags as before, and says how much it left.
  temp_dir dir;
  dir.write("SHIP.ZM", OCTAHEDRON);
  // One extra byte here checks the singular "1 byte" beside the "4 bytes" above. The two pictures
  // go to different names so that they can be compared afterwards.
  dir.write("PAD.ZM", OCTAHEDRON + "x");
  const process_result whole = run_in(dir, {program_path("zmrender"), "--output", "a.raw", "ship"});
  const process_result pad = run_in(dir, {program_path("zmrender"), "--output", "b.raw", "pad"});
  ASSERT_EQ(whole.status, 0) << whole.err;
  EXPECT_EQ(pad.status, 0);
  EXPECT_EQ(pad.err, "PAD.ZM: 1 byte after the object was not read.\n");
  EXPECT_TRUE(dir.read("a.raw") == dir.read("b.raw"));
}

// These are warnings, not refusals: the status stays 0. WFIX spreads a winding from face to face
// over shared edges; the two triangles share none, so starting from one leaves the other
// unreached, which is the "1 of 2" in its line.
TEST(Refusals, WarningsAboutObjectsThatConvertOrSortBadly) {
  struct warning_case {
    const char* program;
    const char* input;
    std::string bytes;
    std::vector<std::string> args;
    std::string err;
  };
  const warning_case cases[] = {
      {"FACECONV",
       "IN.DXF",
       "0\nSECTION\n2\nENTITIES\n0\nLINE\n0\nENDSEC\n0\nEOF\n",
       {"in"},
       "IN.DXF holds no complete 3DFACE entity, so the object has no faces; zmimport converts "
       "drawings made of other entities.\n"},
      {"WFIX",
       "IN.ZM",
       text_of(write_zm_object(two_triangles_apart())),
       {"in"},
       "1 of 2 faces was not reached over shared edges and keeps its winding.\n"},
  };
  for (const warning_case& c : cases) {
    temp_dir dir;
    dir.write(c.input, c.bytes);
    std::vector<std::string> argv = {program_path(c.program)};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    const process_result r = run_in(dir, argv);
    EXPECT_EQ(r.status, 0) << c.program;
    EXPECT_EQ(r.err, c.err) << c.program;
    // For FACECONV this shows that the object without faces was still written. For WFIX the file
    // is the input, there before the run.
    EXPECT_TRUE(dir.exists("IN.ZM")) << c.program;
  }
}

TEST(Refusals, ModelsOfAnotherKindAreNamed) {
  const std::string obj = "# a triangle\no Tri\nv 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n";
  const std::string named = " is an OBJ model, not a ZM object: convert it with zmimport\n";
  struct kind_case {
    std::vector<std::string> argv;
    int status;
    std::string err;
  };
  // The programs' own lines stay first.
  const std::string cut =
      "Runtime error 100 at 0002:0052.\nIN.ZM: the file ends too soon, after 51 "
      "bytes\nIN.ZM" +
      named;
  const std::string png = " is a PNG picture, not a model\n";
  const std::string wfix_png =
      "Cannot rewrite this file: it must hold vertices, faces and face normals only (flags "
      "9).\nPIC.PNG" +
      png;
  const kind_case cases[] = {
      // show adds .ZM to the name; the file named as typed is the model.
      {{"show", "tri.obj"},
       1,
       "Error reading data file\nTRI.OBJ.ZM: No such file or directory\nTRI.OBJ" + named},
      {{"show", "nosuch"}, 1, "Error reading data file\nNOSUCH.ZM: No such file or directory\n"},
      {{"show", "pic.png"},
       1,
       "Error reading data file\nPIC.PNG.ZM: No such file or directory\nPIC.PNG" + png},
      {{"show", "in"}, 100, cut},
      // The converters add their extension too, and name the way in for the file as typed.
      {{"TRICONV", "tri.dxf"},
       1,
       "Counld not open ASC file.\nTRI.DXF.ASC: No such file or directory\nTRI.DXF is a DXF "
       "drawing: convert it with FACECONV\n"},
      {{"FACECONV", "tri.obj"},
       1,
       "Counld not open DXF file.\nTRI.OBJ.DXF: No such file or directory\nTRI.OBJ is an OBJ "
       "model: convert it with zmimport\n"},
      {{"FACECONV", "pic.png"},
       1,
       "Counld not open DXF file.\nPIC.PNG.DXF: No such file or directory\nPIC.PNG" + png},
      {{"TRICONV", "nosuch"},
       1,
       "Counld not open ASC file.\nNOSUCH.ASC: No such file or directory\n"},
      // A drawing without .DXF given to FACECONV: the extension's rule is all there is to say.
      {{"FACECONV", "drawing"},
       1,
       "Counld not open DXF file.\nDRAWING.DXF: No such file or directory\n"},
      // The new tools refuse such a file in one line (zmrender imports a model).
      {{"zmrender", "--output", "out.png", "pic.png"},
       1,
       "zmrender: PIC.PNG: a PNG picture, not a model\n"},
      {{"WFIX", "in"},
       1,
       "Cannot rewrite this file: it must hold vertices, faces and face normals only (flags "
       "3).\nIN.ZM" +
           named},
      // A folder as typed holds no kind: the reason stays the name tried's.
      {{"zmrender", "--output", "out.png", "."}, 1, "zmrender: ..ZM: No such file or directory\n"},
      {{"WFIX", "pic.png"}, 1, wfix_png},
      {{"zmexport", "IN.ZM"},
       1,
       "zmexport: IN.ZM: an OBJ model, not a ZM object: convert it with zmimport\n"},
      {{"zmexport", "pic.png"}, 1, "zmexport: PIC.PNG: a PNG picture, not a model\n"},
  };
  for (const kind_case& c : cases) {
    temp_dir dir;
    dir.write("TRI.OBJ", obj);
    dir.write("IN.ZM", obj);
    dir.write("TRI.DXF", "  0\nSECTION\n  2\nENTITIES\n  0\nENDSEC\n  0\nEOF\n");
    dir.write("DRAWING", "  0\nSECTION\n  2\nENTITIES\n  0\nENDSEC\n  0\nEOF\n");
    dir.write("PIC.PNG", std::string("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16) + std::string(40, '\0'));
    const auto before = snapshot(dir);
    std::vector<std::string> argv = c.argv;
    argv[0] = program_path(argv[0]);
    const process_result r = run_in(dir, argv);
    EXPECT_EQ(r.status, c.status) << c.argv[0];
    EXPECT_EQ(r.err, c.err) << c.argv[0];
    EXPECT_EQ(snapshot(dir), before) << c.argv[0];
  }
  // A drawing under a .ZM name is not read as the object its bytes would load as: zmrender
  // converts it as FACECONV would, with FACECONV's warning.
  temp_dir dir;
  dir.write("IN.ZM", "  0\nSECTION\n  2\nENTITIES\n  0\nENDSEC\n  0\nEOF\n");
  const process_result r = run_in(dir, {program_path("zmrender"), "--output", "out.png", "in"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err,
            "IN.ZM: a DXF drawing, converted as FACECONV would\nIN.ZM holds no complete 3DFACE "
            "entity, so the object has no faces; zmimport converts drawings made of other "
            "entities.\n");
  EXPECT_TRUE(dir.exists("out.png"));
}

// Where the name tried is missing but the name with the extension exists, the extension's rule
// is said: a dot (or the extension) in a folder keeps it off.
TEST(Refusals, AnExtensionLeftOffIsExplained) {
  struct rule_case {
    std::vector<std::string> argv;
    int status;
    std::string err;
  };
  const rule_case cases[] = {
      {{"WFIX", "./in"},
       2,
       "Runtime error 002 at 0041:00C6.\n./IN: No such file or directory\n./IN.ZM exists: WFIX "
       "adds .ZM only to a name without a dot, and ./in has one in its folder; type ./in.zm\n"},
      {{"WFIX", "in.v2"},
       2,
       "Runtime error 002 at 0041:00C6.\nIN.V2: No such file or directory\nIN.V2.ZM exists: WFIX "
       "adds .ZM only to a name without a dot, and in.v2 has one; type in.v2.zm\n"},
      {{"show", "a.zm/in"},
       1,
       "Error reading data file\na.zm/IN: No such file or directory\na.zm/IN.ZM exists: show adds "
       ".ZM only to a name without .ZM, and a.zm/in has it in its folder; type a.zm/in.zm\n"},
      {{"FACECONV", "a.dxf/in"},
       1,
       "Counld not open DXF file.\na.dxf/IN: No such file or directory\na.dxf/IN.DXF exists: "
       "FACECONV adds .DXF only to a name without .DXF, and a.dxf/in has it in its folder; type "
       "a.dxf/in.dxf\n"},
  };
  const std::string drawing = "  0\nSECTION\n  2\nENTITIES\n  0\nENDSEC\n  0\nEOF\n";
  for (const rule_case& c : cases) {
    temp_dir dir;
    dir.write("IN.ZM", OCTAHEDRON);
    dir.write("IN.V2.ZM", OCTAHEDRON);
    ASSERT_EQ(mkdir(dir.file("a.zm").c_str(), 0700), 0);
    ASSERT_EQ(mkdir(dir.file("a.dxf").c_str(), 0700), 0);
    dir.write("a.zm/IN.ZM", OCTAHEDRON);
    dir.write("a.dxf/IN.DXF", drawing);
    const std::vector<std::string> before = dir.entries();
    std::vector<std::string> argv = c.argv;
    argv[0] = program_path(argv[0]);
    const process_result r = run_in(dir, argv);
    EXPECT_EQ(r.status, c.status) << c.argv[1];
    EXPECT_EQ(r.err, c.err) << c.argv[1];
    EXPECT_EQ(dir.entries(), before) << c.argv[1];
  }
}

// A FIFO under the name typed is not opened for the look at what it holds: nothing waits on it.
TEST(Refusals, AFifoAsTypedIsNotWaitedOn) {
  temp_dir dir;
  ASSERT_EQ(mkfifo(dir.file("PIPE").c_str(), 0600), 0);
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"show", "pipe"}, "Error reading data file\nPIPE.ZM: No such file or directory\n"},
      {{"WFIX", "pipe"}, "Runtime error 002 at 0041:00C6.\nPIPE.ZM: No such file or directory\n"},
      {{"FACECONV", "pipe"}, "Counld not open DXF file.\nPIPE.DXF: No such file or directory\n"},
      {{"zmrender", "pipe"}, "zmrender: PIPE.ZM: No such file or directory\n"},
  };
  for (const auto& [args, err] : cases) {
    std::vector<std::string> argv = args;
    argv[0] = program_path(argv[0]);
    process_options options;
    options.cwd = dir.path;
    options.timeout_seconds = 60;
    const process_result r = run_process(argv, options);
    EXPECT_EQ(r.err, err) << args[0];
  }
}

}  // namespace
