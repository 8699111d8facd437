// The conventions that zmrender, zmimport, zmexport and zmsamples share: each command line
// with its status, both streams and the files it leaves; and --version in every program.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "format/shape_objects.h"
#include "format/zm.h"
#include "tests/support/process.h"
#include "tests/support/temp_dir.h"

using namespace zm::format;
using namespace zm::test_support;

namespace {

// Eight corners of a cube of side 100 around the origin, then six quads with indices from 1. The
// zmimport cases expect 12 faces from it, two triangles for each quad.
const std::string CUBE_OBJ =
    "v -50 -50 -50\nv 50 -50 -50\nv 50 50 -50\nv -50 50 -50\n"
    "v -50 -50 50\nv 50 -50 50\nv 50 50 50\nv -50 50 50\n"
    "f 1 4 3 2\nf 5 6 7 8\nf 1 2 6 5\nf 2 3 7 6\nf 3 4 8 7\nf 4 1 5 8\n";

// One run and all it may leave behind. A stream that must stay silent has the empty pattern, which
// matches only empty text, and characters such as brackets and parentheses need escaping to stand
// for themselves.
struct command_case {
  std::vector<std::string> args;  // the program, then its arguments
  int status;
  std::string out;  // regular expressions the whole stream must match
  std::string err;
  std::vector<std::string> files;  // the directory's entries afterwards (CUBE.ZM, cube.obj given)
};

// In sorted order, because check compares the list with the directory's entries position by
// position.
const std::vector<std::string> GIVEN = {"CUBE.ZM", "cube.obj"};
std::vector<std::string> given_and(std::vector<std::string> more) {
  more.insert(more.end(), GIVEN.begin(), GIVEN.end());
  std::sort(more.begin(), more.end());
  return more;
}

// The progress bars may have any number of dots from one up. These lines belong to the report, so
// they are expected on standard error when the picture goes to standard output.
const std::string LOADED =
    "Reading ZM file\n\\[\\.+\\]\nCreating Phong Intensity Table\n\\[\\.+\\]\n"
    "Verts: 8   Faces: 12\n";
// Goes after the opening words of a help text. It uses [\s\S] because a dot does not match a line
// end in this regular expression grammar.
const std::string USAGE = "[\\s\\S]*Usage: [\\s\\S]*-h,--help[\\s\\S]*--version[\\s\\S]*";
// The version enters the pattern unescaped, so a dot in it matches any character;
// EveryProgramAnswersVersion compares the same text exactly.
const std::string VERSION = std::string(" \\(ZM tools\\) ") + ZM_TOOLS_VERSION + "\n";

// Checks one case in a directory holding CUBE.ZM (a 12-face cube) and cube.obj.
void check(const command_case& c) {
  // The trace names the failing table entry. The brackets make an empty argument visible, as in -o
  // with an empty name.
  std::ostringstream line;
  for (const std::string& a : c.args) line << "[" << a << "] ";
  SCOPED_TRACE(line.str());
  // Each case has its own directory, so the zmexport case that replaces cube.obj cannot change
  // what later cases start from.
  temp_dir dir;
  dir.write("CUBE.ZM", write_zm_object(*ready_made_object("cube")));
  dir.write("cube.obj", CUBE_OBJ);
  std::vector<std::string> argv = c.args;
  argv[0] = program_path(argv[0]);
  process_options options;
  // The cases use relative names, so the program must run inside the directory for its files to be
  // found and counted there.
  options.cwd = dir.path;
  const process_result r = run_process(argv, options);
  EXPECT_EQ(r.status, c.status);
  // The patterns see the first 4 KB (a picture on standard output is matched by its start).
  const std::string out = r.out.substr(0, 4096), err = r.err.substr(0, 4096);
  // regex_match needs the pattern to cover the whole text, so one unexpected line before or after
  // the report fails the case; a search would let it pass.
  EXPECT_TRUE(std::regex_match(out, std::regex(c.out))) << out.substr(0, 400);
  EXPECT_TRUE(std::regex_match(err, std::regex(c.err))) << err;
  // Compares names only. For a failing run it shows that no new file, not even a partial one,
  // stays behind.
  EXPECT_EQ(dir.entries(), c.files);
}

TEST(ToolCommandLine, Zmrender) {
  const command_case cases[] = {
      {{"zmrender", "--help"}, 0, "Renders show's frames" + USAGE, "", GIVEN},
      {{"zmrender", "-h"}, 0, "Renders show's frames" + USAGE, "", GIVEN},
      {{"zmrender", "--version"}, 0, "zmrender" + VERSION, "", GIVEN},
      {{"zmrender", "cube"},
       0,
       LOADED + "Wrote CUBE.png: 1 frame, 320 x 200\n",
       "",
       given_and({"CUBE.png"})},
      // -o before the data file; --name=value; -- before a name.
      {{"zmrender", "-o", "x.png", "cube"},
       0,
       LOADED + "Wrote x.png: 1 frame, 320 x 200\n",
       "",
       given_and({"x.png"})},
      {{"zmrender", "--frames=5", "--scale=2", "--output=spin.gif", "--", "cube"},
       0,
       LOADED + "Wrote spin.gif: 5 frames, 640 x 400\n",
       "",
       given_and({"spin.gif"})},
      {{"zmrender", "--output", "two.raw", "--frames", "2", "cube"},
       0,
       LOADED + "Wrote two.raw: 2 frames, 320 x 200\n",
       "",
       given_and({"two.raw"})},
      // Standard output: the picture there, every line on standard error.
      {{"zmrender", "-o", "-", "cube"},
       0,
       "\x89PNG[\\s\\S]*",
       LOADED + "Wrote standard output: 1 frame, 320 x 200\n",
       GIVEN},
      {{"zmrender", "--format=gif", "--frames=3", "-o", "-", "cube"},
       0,
       "GIF89a[\\s\\S]*",
       LOADED + "Wrote standard output: 3 frames, 320 x 200\n",
       GIVEN},
      {{"zmrender", "--format", "raw", "-o", "frames", "cube"},
       0,
       LOADED + "Wrote frames: 1 frame, 320 x 200\n",
       "",
       given_and({"frames"})},
      // Failures: one line, status 1, nothing written.
      {{"zmrender", "-o", "", "cube"},
       1,
       "",
       "zmrender: --output: the name is empty: give -o FILE, or -o - for standard output\n",
       GIVEN},
      {{"zmrender", "none"}, 1, "", "zmrender: NONE.ZM: No such file or directory\n", GIVEN},
      // A model of another kind is imported as zmimport would, with its distance vertex.
      {{"zmrender", "cube.obj"},
       0,
       "Reading ZM file\n\\[\\.+\\]\nCreating Phong Intensity Table\n\\[\\.+\\]\n"
       "Verts: 9   Faces: 12\nWrote cube.png: 1 frame, 320 x 200\n",
       "cube.obj: an OBJ model, imported as zmimport would\n",
       given_and({"cube.png"})},
      {{"zmrender"}, 1, "", "zmrender: DATAFILE is required\n", GIVEN},
      {{"zmrender", "cube", "sphere"}, 1, "", "zmrender: not expected: sphere\n", GIVEN},
      // An unknown option is named, with the option it is a slip for, before anything is read
      // (so "3" is not taken for the data file).
      {{"zmrender", "--fast", "cube"}, 1, "", "zmrender: unknown option --fast\n", GIVEN},
      {{"zmrender", "--fromes", "3", "torus"},
       1,
       "",
       "zmrender: unknown option --fromes; did you mean --frames\\?\n",
       GIVEN},
      {{"zmrender", "--scael=2", "cube"},
       1,
       "",
       "zmrender: unknown option --scael; did you mean --scale\\?\n",
       GIVEN},
      {{"zmrender", "-frames", "2", "cube"},
       1,
       "",
       "zmrender: unknown option -frames; did you mean --frames\\?\n",
       GIVEN},
      // An option's value and what follows "--" are taken as they stand.
      {{"zmrender", "-o", "-x.png", "--", "cube"},
       0,
       LOADED + "Wrote -x.png: 1 frame, 320 x 200\n",
       "",
       given_and({"-x.png"})},
      {{"zmrender", "cube", "--output"}, 1, "", "zmrender: --output: .*\n", GIVEN},
      {{"zmrender", "--frames", "abc", "cube"},
       1,
       "",
       "zmrender: --frames takes a whole number from 1 to 100000, not abc\n",
       GIVEN},
      {{"zmrender", "--frames", "0", "cube"},
       1,
       "",
       "zmrender: --frames takes a whole number from 1 to 100000, not 0\n",
       GIVEN},
      {{"zmrender", "--frames=12x", "cube"},
       1,
       "",
       "zmrender: --frames takes a whole number from 1 to 100000, not 12x\n",
       GIVEN},
      {{"zmrender", "--frames=-3", "cube"},
       1,
       "",
       "zmrender: --frames takes a whole number from 1 to 100000, not -3\n",
       GIVEN},
      {{"zmrender", "--scale", "17", "cube"},
       1,
       "",
       "zmrender: --scale takes a whole number from 1 to 16, not 17\n",
       GIVEN},
      {{"zmrender", "--scale=+2", "-o", "big.png", "cube"},
       0,
       LOADED + "Wrote big.png: 1 frame, 640 x 400\n",
       "",
       given_and({"big.png"})},
      {{"zmrender", "--format", "bmp", "cube"}, 1, "", "zmrender: --format: .*bmp.*\n", GIVEN},
      {{"zmrender", "-o", "cube.bmp", "cube"},
       1,
       "",
       "zmrender: cube.bmp: the name must end in .png, .gif or .raw \\(or give --format\\)\n",
       GIVEN},
      // A name of another kind than --format writes.
      {{"zmrender", "--format=gif", "-o", "x.png", "cube"},
       1,
       "",
       "zmrender: x.png: a .png name is for a PNG picture, not a GIF picture: name it .gif\n",
       GIVEN},
      {{"zmrender", "--format=png", "-o", "x.OBJ", "cube"},
       1,
       "",
       "zmrender: x.OBJ: a .OBJ name is for an OBJ model, not a PNG picture: name it .png\n",
       GIVEN},
      {{"zmrender", "--vga", "-o", "spin.gif", "cube"},
       1,
       "",
       "zmrender: spin.gif: --vga writes a PNG \\(its blended colours do not fit a GIF, raw "
       "frames are the back buffers\\)\n",
       GIVEN},
      {{"zmrender", "--frames", "3", "-o", "no/such/dir/spin.gif", "cube"},
       1,
       LOADED,
       "zmrender: no/such/dir/spin.gif: No such file or directory\n",
       GIVEN},
      {{"zmrender", "-o", "no/such/dir/x.png", "cube"},
       1,
       LOADED,
       "zmrender: no/such/dir/x.png: No such file or directory\n",
       GIVEN},
  };
  for (const command_case& c : cases) check(c);
}

TEST(ToolCommandLine, Zmexport) {
  const std::string written = "Wrote (cube.obj|standard output): 8 vertices, 12 faces\n";
  const command_case cases[] = {
      {{"zmexport", "--help"}, 0, "Writes a ZM object as Wavefront OBJ" + USAGE, "", GIVEN},
      {{"zmexport", "--version"}, 0, "zmexport" + VERSION, "", GIVEN},
      // The input is named like the originals name it: cube means CUBE.ZM.
      {{"zmexport", "-o", "cube.obj", "cube"}, 0, written, "", GIVEN},
      {{"zmexport", "--output=out.obj", "--", "CUBE.zm"},
       0,
       "Wrote out.obj: 8 vertices, 12 faces\n",
       "",
       given_and({"out.obj"})},
      {{"zmexport", "-o", "-", "cube"},
       0,
       "# zmexport: CUBE.ZM, [\\s\\S]*f [\\s\\S]*",
       written,
       GIVEN},
      {{"zmexport", "cube"},
       1,
       "",
       "zmexport: cube.obj: exists and was not written by zmexport; -o cube.obj replaces it\n",
       GIVEN},
      {{"zmexport", "-o", "", "cube"}, 1, "", "zmexport: --output: the name is empty: .*\n", GIVEN},
      {{"zmexport", "none"}, 1, "", "zmexport: NONE.ZM: No such file or directory\n", GIVEN},
      {{"zmexport", "-o", "CUBE.ZM", "cube"},
       1,
       "",
       "zmexport: CUBE.ZM: would replace the input\n",
       GIVEN},
      {{"zmexport"}, 1, "", "zmexport: INPUT is required\n", GIVEN},
      {{"zmexport", "-x", "cube"}, 1, "", "zmexport: unknown option -x\n", GIVEN},
      // An output name of another kind is refused; one without an extension is taken.
      {{"zmexport", "-o", "out.png", "cube"},
       1,
       "",
       "zmexport: out.png: a .png name is for a PNG picture, not an OBJ model: name it .obj\n",
       GIVEN},
      {{"zmexport", "-o", "out.zm", "cube"},
       1,
       "",
       "zmexport: out.zm: a .zm name is for a ZM object, not an OBJ model: name it .obj\n",
       GIVEN},
      {{"zmexport", "-o", "out", "cube"},
       0,
       "Wrote out: 8 vertices, 12 faces\n",
       "",
       given_and({"out"})},
      // ./cube is ./CUBE.ZM, as for zminfo.
      {{"zmexport", "-o", "-", "./cube"}, 0, "# zmexport: ./CUBE.ZM, [\\s\\S]*", written, GIVEN},
      {{"zmexport", "cube", "cube"}, 1, "", "zmexport: .*cube\n", GIVEN},
  };
  for (const command_case& c : cases) check(c);
}

TEST(ToolCommandLine, Zminfo) {
  const std::string report =
      "cube: 8 vertices, 12 faces of 3 indices; [\\s\\S]*reaches 12 of 12 faces\n";
  const command_case cases[] = {
      {{"zminfo", "--help"}, 0, "Tells what a ZM object holds" + USAGE, "", GIVEN},
      {{"zminfo", "--version"}, 0, "zminfo" + VERSION, "", GIVEN},
      {{"zminfo", "cube"}, 0, report, "", GIVEN},
      {{"zminfo", "-o", "-", "cube"}, 0, report, "", GIVEN},
      {{"zminfo", "--json", "--output=info.json", "--", "cube"},
       0,
       "Wrote info.json\n",
       "",
       given_and({"info.json"})},
      // Each file it cannot read is one line; the others are still reported.
      {{"zminfo", "none", "cube"},
       1,
       report,
       "zminfo: NONE.ZM: No such file or directory\n",
       GIVEN},
      {{"zminfo", "cube.obj"},
       0,
       "cube.obj: 9 vertices, 12 faces of 3 indices[\\s\\S]*",
       "cube.obj: an OBJ model, imported as zmimport would\n",
       GIVEN},
      {{"zminfo", "-o", "", "cube"}, 1, "", "zminfo: --output: the name is empty: .*\n", GIVEN},
      {{"zminfo", "cube", "-o"}, 1, "", "zminfo: --output: .*\n", GIVEN},
      {{"zminfo", "--json"}, 1, "", "zminfo: INPUT is required\n", GIVEN},
      {{"zminfo", "--jsn", "cube"},
       1,
       "",
       "zminfo: unknown option --jsn; did you mean --json\\?\n",
       GIVEN},
      // A dot in a folder keeps no ".ZM" off: ./cube is ./CUBE.ZM, as for zmexport.
      {{"zminfo", "./cube"}, 0, "\\./" + report, "", GIVEN},
  };
  for (const command_case& c : cases) check(c);
}

TEST(ToolCommandLine, Zmimport) {
  const std::string imported = "Read 12 faces and 8 vertices from cube.obj\nKept [\\s\\S]*";
  const command_case cases[] = {
      {{"zmimport", "--help"}, 0, "Converts a model" + USAGE, "", GIVEN},
      {{"zmimport", "--version"}, 0, "zmimport" + VERSION, "", GIVEN},
      {{"zmimport", "--fit=500", "--output=small.zm", "cube.obj"},
       0,
       imported + "Wrote small.zm\n",
       "",
       given_and({"small.zm"})},
      {{"zmimport", "-o", "", "cube.obj"},
       1,
       "",
       "zmimport: --output: the name is empty: .*\n",
       GIVEN},
      {{"zmimport", "-o", "-", "cube.obj"},
       1,
       "",
       "zmimport: -: a ZM object is written to a file only: give -o FILE\n",
       GIVEN},
      {{"zmimport", "-o", "cube.obj", "cube.obj"},
       1,
       "",
       "zmimport: cube.obj: would replace the input\n",
       GIVEN},
      {{"zmimport", "--fit", "10", "--scale", "2", "cube.obj"},
       1,
       "",
       "zmimport: --fit excludes --scale\n",
       GIVEN},
      {{"zmimport", "--fit", "32768", "cube.obj"},
       1,
       "",
       "zmimport: --fit takes a whole number from 0 to 32767, not 32768\n",
       GIVEN},
      {{"zmimport", "--fit", "1.5", "cube.obj"},
       1,
       "",
       "zmimport: --fit takes a whole number from 0 to 32767, not 1.5\n",
       GIVEN},
      {{"zmimport", "--scale=0", "cube.obj"},
       1,
       "",
       "zmimport: --scale takes a number above 0, not 0\n",
       GIVEN},
      {{"zmimport", "--scale=inf", "cube.obj"},
       1,
       "",
       "zmimport: --scale takes a number above 0, not inf\n",
       GIVEN},
      {{"zmimport", "--faces", "0", "cube.obj"},
       1,
       "",
       "zmimport: --faces takes a whole number from 1 to 32767, not 0\n",
       GIVEN},
      {{"zmimport", "--face", "10", "cube.obj"},
       1,
       "",
       "zmimport: unknown option --face; did you mean --faces\\?\n",
       GIVEN},
      {{"zmimport", "-o", "out.obj", "cube.obj"},
       1,
       "",
       "zmimport: out.obj: a .obj name is for an OBJ model, not a ZM object: name it .zm\n",
       GIVEN},
      {{"zmimport", "--scale=100000", "cube.obj"},
       1,
       "Read 12 faces and 8 vertices from cube.obj\n",
       "zmimport: cube.obj: the scaled model reaches .*--fit scales it to fit\n",
       GIVEN},
      {{"zmimport", "none.obj"}, 1, "", "zmimport: none.obj: .*\n", GIVEN},
      // A name without an extension is the one model of that stem (CUBE.ZM is none).
      {{"zmimport", "--fit=500", "cube"}, 0, imported + "Wrote CUBE.ZM\n", "", GIVEN},
      {{"zmimport"}, 1, "", "zmimport: INPUT is required\n", GIVEN},
      // Extra names, in the order given.
      {{"zmimport", "cube.obj", "b.obj", "c.obj"},
       1,
       "",
       "zmimport: not expected: b.obj c.obj\n",
       GIVEN},
  };
  for (const command_case& c : cases) check(c);
}

TEST(ToolCommandLine, Zmsamples) {
  const command_case cases[] = {
      {{"zmsamples", "--help"}, 0, "Writes the sample models" + USAGE, "", GIVEN},
      {{"zmsamples", "--version"}, 0, "zmsamples" + VERSION, "", GIVEN},
      {{"zmsamples", "--output=out", "--zm", "sphere"},
       0,
       "out/SPHERE.ZM\n",
       "",
       given_and({"out"})},
      {{"zmsamples", "-o", "-", "cube"},
       1,
       "",
       "zmsamples: -: the samples are several files: give -o DIR\n",
       GIVEN},
      {{"zmsamples", "-o", "", "cube"},
       1,
       "",
       "zmsamples: --output: the name is empty: .*\n",
       GIVEN},
      {{"zmsamples", "pyramid"},
       1,
       "",
       "zmsamples: MODEL: pyramid is not torus, sphere, cube or all\n",
       GIVEN},
      {{"zmsamples", "-o", "cube.obj", "cube"},
       1,
       "",
       "zmsamples: cube.obj: not a folder: give -o DIR\n",
       GIVEN},
      // A file there that differs from its sample (cube.obj) is kept, and nothing is written;
      // one that holds the sample (CUBE.ZM) is left as it is.
      {{"zmsamples", "cube"},
       1,
       "",
       "zmsamples: ./cube.obj: exists and differs from the sample; --replace replaces it\n",
       GIVEN},
      {{"zmsamples", "--zm", "cube"}, 0, "\\./CUBE\\.ZM\n", "", GIVEN},
      {{"zmsamples", "--replace", "cube"},
       0,
       "\\./CUBE\\.DXF\n\\./CUBE\\.ASC\n\\./CUBE\\.OBJ\n\\./CUBE\\.STL\n",
       "",
       given_and({"CUBE.ASC", "CUBE.DXF", "CUBE.STL"})},
  };
  for (const command_case& c : cases) check(c);
}

// A sample there already is left as it is, not rewritten: read-only, it is kept read-only and
// the run goes on; --replace replaces the one that differs and leaves the same one alone.
TEST(ToolCommandLine, ZmsamplesLeavesTheSameSampleAsItIs) {
  namespace fs = std::filesystem;
  temp_dir dir;
  const std::vector<unsigned char> cube = write_zm_object(*ready_made_object("cube"));
  dir.write("CUBE.ZM", cube);
  dir.write("SPHERE.ZM", "fixed by hand");
  fs::permissions(dir.file("CUBE.ZM"),
                  fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
  process_options options;
  options.cwd = dir.path;
  const process_result r =
      run_process({program_path("zmsamples"), "--zm", "--replace", "cube", "sphere"}, options);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "./CUBE.ZM\n./SPHERE.ZM\n");
  EXPECT_EQ(dir.read("CUBE.ZM"), std::string(cube.begin(), cube.end()));
  EXPECT_EQ(fs::status(dir.file("CUBE.ZM")).permissions() & fs::perms::owner_write,
            fs::perms::none);
  const std::vector<unsigned char> sphere = write_zm_object(*ready_made_object("sphere"));
  EXPECT_EQ(dir.read("SPHERE.ZM"), std::string(sphere.begin(), sphere.end()));
  fs::permissions(dir.file("CUBE.ZM"), fs::perms::owner_write, fs::perm_options::add);
}

// A name without an extension, where several models of that stem are there: each is named, and
// nothing is read or written.
TEST(ToolCommandLine, ZmimportListsTheModelsOfAStem) {
  temp_dir dir;
  dir.write("cube.obj", CUBE_OBJ);
  dir.write("CUBE.STL", "solid cube\nendsolid cube\n");
  dir.write("cube.txt", "not a model");
  process_options options;
  options.cwd = dir.path;
  const process_result r = run_process({program_path("zmimport"), "./cube"}, options);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err,
            "zmimport: ./cube: no such file, but models of that name: ./cube.obj, ./CUBE.STL; name "
            "one\n");
  EXPECT_EQ(dir.entries(), (std::vector<std::string>{"CUBE.STL", "cube.obj", "cube.txt"}));
}

// A run in a folder holding CUBE.ZM, the same object as -CUBE.ZM (a name like an option) and
// cube.obj; the folder's entries afterwards leave those three out.
struct tool_run {
  process_result result;
  std::vector<std::string> made;
  std::string made_bytes;  // of the one file made, if one was
};

// Runs one command line in a directory of its own and collects what two spellings can be compared
// by. The arguments are taken by value because the first is replaced by the program's full path.
tool_run run_tool(std::vector<std::string> args) {
  temp_dir dir;
  const std::vector<unsigned char> cube = write_zm_object(*ready_made_object("cube"));
  dir.write("CUBE.ZM", cube);
  // Reached by the argument -cube after "--"; without a file of that name the test could not tell
  // a name from an option.
  dir.write("-CUBE.ZM", cube);
  dir.write("cube.obj", CUBE_OBJ);
  args[0] = program_path(args[0]);
  process_options options;
  options.cwd = dir.path;
  tool_run run{run_process(args, options), {}, {}};
  for (const std::string& entry : dir.entries())
    if (entry != "CUBE.ZM" && entry != "-CUBE.ZM" && entry != "cube.obj") run.made.push_back(entry);
  // zmsamples makes a directory, which cannot be read as a file; made_bytes then stays empty and
  // only the name in made is compared.
  if (run.made.size() == 1 && !std::filesystem::is_directory(dir.file(run.made[0])))
    run.made_bytes = dir.read(run.made[0]);
  return run;
}

std::string shown(const std::vector<std::string>& args) {
  std::string line;
  for (const std::string& a : args) line += "[" + a + "] ";
  return line;
}

// -h and --help, -o F, --output F and --output=F, --name value and --name=value: each group of
// command lines does the same, whatever the spelling; "--" lets a name start with "-".
TEST(ToolCommandLine, EverySpellingOfAnOptionMeansTheSame) {
  using line = std::vector<std::string>;
  // The first line of each group is the one the others are compared with, so every group needs at
  // least two lines to test anything.
  const std::vector<line> groups[] = {
      {{"zmrender", "-h"}, {"zmrender", "--help"}},
      {{"zmexport", "-h"}, {"zmexport", "--help"}},
      {{"zmimport", "-h"}, {"zmimport", "--help"}},
      {{"zmsamples", "-h"}, {"zmsamples", "--help"}},
      {{"zmrender", "--frames", "2", "-o", "spin.gif", "--", "-cube"},
       {"zmrender", "--frames=2", "--output", "spin.gif", "--", "-cube"},
       {"zmrender", "--output=spin.gif", "--frames=2", "--", "-cube"}},
      {{"zmexport", "-o", "out.obj", "--", "-cube"},
       {"zmexport", "--output", "out.obj", "--", "-cube"},
       {"zmexport", "--output=out.obj", "--", "-CUBE.ZM"}},
      {{"zmimport", "--fit", "500", "-o", "small.zm", "cube.obj"},
       {"zmimport", "--fit=500", "--output", "small.zm", "--", "cube.obj"},
       {"zmimport", "--output=small.zm", "--fit=500", "cube.obj"}},
      {{"zmsamples", "--zm", "-o", "out", "cube"},
       {"zmsamples", "--output", "out", "--zm", "--", "cube"},
       {"zmsamples", "--output=out", "--zm", "cube"}},
  };
  // Results are compared with each other and not with fixed text, so a changed message needs no
  // change here as long as all spellings agree.
  for (const std::vector<line>& group : groups) {
    const tool_run first = run_tool(group[0]);
    SCOPED_TRACE(shown(group[0]));
    // Without these three checks a group whose spellings all failed in the same way would pass.
    EXPECT_EQ(first.result.status, 0) << first.result.err;
    EXPECT_NE(first.result.out, "");
    EXPECT_EQ(first.result.err, "");
    for (std::size_t i = 1; i < group.size(); ++i) {
      // The outer trace is still active, so a failure shows both command lines, the first of the
      // group and this one.
      SCOPED_TRACE(shown(group[i]));
      const tool_run other = run_tool(group[i]);
      EXPECT_EQ(other.result.status, first.result.status);
      EXPECT_EQ(other.result.out, first.result.out);
      EXPECT_EQ(other.result.err, first.result.err);
      EXPECT_EQ(other.made, first.made);
      // Equal reports could still hide different files, for example if one spelling of --frames
      // were ignored on writing. For the help groups both sides are empty.
      EXPECT_EQ(other.made_bytes, first.made_bytes);
    }
  }
}

// "-o -" puts on standard output the very bytes that "-o FILE" writes, for every stream the
// tools write; the report then goes to standard error, naming standard output.
TEST(ToolCommandLine, StandardOutputGetsTheFileBytesAndTheReportMovesToStandardError) {
  // Only the GIF and raw cases need a format for standard output, which has no extension to choose
  // by; PNG is what zmrender writes there by default. A PNG holds one picture, so three frames are
  // reported as one. The report is compared as plain text here, so nothing in it is escaped.
  const struct {
    std::vector<std::string> before_output;  // the tool and its options
    std::string file;
    std::string format;  // for -o -, when the file's extension chose it
    std::string report;  // what the run wrote, after "Wrote FILE"
  } cases[] = {
      {{"zmrender", "--frames=3"}, "last.png", "", ": 1 frame, 320 x 200\n"},
      {{"zmrender", "--frames=3", "--scale=2"},
       "spin.gif",
       "--format=gif",
       ": 3 frames, 640 x 400\n"},
      {{"zmrender", "--frames=2"}, "frames.raw", "--format=raw", ": 2 frames, 320 x 200\n"},
      {{"zmexport"}, "out.obj", "", ": 8 vertices, 12 faces\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    std::vector<std::string> to_file = c.before_output, to_stdout = c.before_output;
    to_file.insert(to_file.end(), {"-o", c.file, "cube"});
    // An empty format is left out altogether, since an empty string would reach the program as an
    // argument of its own.
    if (!c.format.empty()) to_stdout.push_back(c.format);
    to_stdout.insert(to_stdout.end(), {"-o", "-", "cube"});
    const tool_run file = run_tool(to_file), stream = run_tool(to_stdout);
    // The comparisons below mean nothing after a failed run. ASSERT leaves the whole test, so the
    // remaining cases do not run either.
    ASSERT_EQ(file.result.status, 0) << file.result.err;
    ASSERT_EQ(stream.result.status, 0) << stream.result.err;
    EXPECT_EQ(file.made, std::vector<std::string>{c.file});
    // A tool that took "-" for a file name would leave a file of that name here.
    EXPECT_EQ(stream.made, std::vector<std::string>{});
    // Byte for byte, so a single report line slipping into standard output fails the case.
    EXPECT_EQ(stream.result.out, file.made_bytes);
    EXPECT_EQ(file.result.err, "");
    const std::string wrote_file = "Wrote " + c.file + c.report;
    const std::string wrote_stream = "Wrote standard output" + c.report;
    // The subtraction below is unsigned: with a shorter output it would wrap to a huge position
    // and substr would throw, so the test stops here first.
    ASSERT_GE(file.result.out.size(), wrote_file.size());
    // Only the end is compared, because zmrender prints its loading lines before the report.
    EXPECT_EQ(file.result.out.substr(file.result.out.size() - wrote_file.size()), wrote_file);
    // Everything the file run printed, the stream run prints on standard error instead.
    EXPECT_EQ(stream.result.err,
              file.result.out.substr(0, file.result.out.size() - wrote_file.size()) + wrote_stream);
  }
}

// Every program, the four originals too, answers --version alone with its name and the one
// version of the tool set; with another argument the word keeps its old meaning.
TEST(ToolCommandLine, EveryProgramAnswersVersion) {
  // The list is one string with commas between the program names.
  std::istringstream list(ZM_PROGRAM_LIST);
  int programs = 0;
  for (std::string program; std::getline(list, program, ',');) {
    SCOPED_TRACE(program);
    temp_dir dir;
    process_options options;
    options.cwd = dir.path;
    const process_result r = run_process({program_path(program), "--version"}, options);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, program + " (ZM tools) " + ZM_TOOLS_VERSION + "\n");
    EXPECT_EQ(r.err, "");
    // The directory starts empty, so any entry means that a program did more than answer.
    EXPECT_EQ(dir.entries(), std::vector<std::string>{});
    ++programs;
  }
  // A list that came out empty or short would otherwise pass, as the loop checks only what it
  // finds. Adding a program to the list means raising this number.
  EXPECT_EQ(programs, 9);
  temp_dir dir;
  process_options options;
  options.cwd = dir.path;
  const process_result wfix = run_process({program_path("WFIX"), "--version", "-s"}, options);
  EXPECT_NE(wfix.status, 0);  // "--VERSION.ZM" is looked for, as any other name
  // Searching backwards from position 0 can match only at the start, so this asks whether the
  // output begins with the banner, which shows that WFIX ran as usual and did not answer with its
  // version.
  EXPECT_EQ(wfix.out.rfind("Windfix  v0.90", 0), 0u);
}

}  // namespace
