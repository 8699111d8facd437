// WFIX run as a user or a script runs it: arguments, streams, exit statuses and files. Standard
// input is /dev/null here, so no key can ever be pressed.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>

#include "tests/support/process.h"
#include "tests/support/temp_dir.h"
#include "tests/wfix/reference/generated_objects.h"
#include "tests/wfix/sort_test_support.h"
#include "wfix/run_settings.h"

using namespace zm::common;
using namespace zm::format;
using namespace zm::wfix;
using namespace zm::test_support;

namespace {

// Runs WFIX as a separate program on small objects and compares its exit status, its two output
// streams, the bytes of the files and the names left in the directory with what is expected. A
// test builds an object in memory, turns it into file bytes, writes them to a temporary directory,
// runs the program there and reads the directory back. Expected sorted bytes come from the literal
// reference sort and expected swapped bytes from swap_normals, both run inside the test.
// SORT_HEADER is built from BANNER_LINE, so the banner must stay defined before it.
const std::string BANNER_LINE = "Windfix  v0.90                            Tessellarium  8/25/95\n";
const std::string SORT_HEADER =
    BANNER_LINE + "\nThis may take some time.\nPress any key to abort.\n\n";

// The program starts inside the test's directory, so the bare names in the arguments and in the
// expected messages resolve there. The time limit bounds a sort that would otherwise go on with no
// key to stop it.
process_result wfix(const temp_dir& dir, const std::vector<std::string>& arguments) {
  std::vector<std::string> argv = {program_path("WFIX")};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  process_options options;
  options.cwd = dir.path;
  options.timeout_seconds = 60;
  return run_process(argv, options);
}

// Built from the iterator range rather than from a C string, because the records hold zero bytes.
// A string compares directly with what dir.read returns.
std::string file_text(const wfix_object& object) {
  std::vector<unsigned char> bytes = object_record_bytes(object);
  return std::string(bytes.begin(), bytes.end());
}

// Each face is listed so that its right-hand normal points to the centre: for {0, 4, 2} the edges
// (-100, 0, 100) and (-100, 100, 0) have a cross product along (-1, -1, -1), while the face lies
// on the positive side of all three axes. Neighbouring faces share edges, so one seed can reach
// all eight.
wfix_object inward_octahedron() {
  wfix_object object = make_object(
      {{100, 0, 0}, {-100, 0, 0}, {0, 100, 0}, {0, -100, 0}, {0, 0, 100}, {0, 0, -100}},
      {{0, 4, 2}, {2, 4, 1}, {1, 4, 3}, {3, 4, 0}, {2, 5, 0}, {1, 5, 2}, {3, 5, 1}, {0, 5, 3}}, {});
  // make_object got no normals, so they are added here in face order, one per face, as the file
  // needs.
  for (const wfix_face& f : object.faces)
    object.face_normals.push_back(right_hand_normal(object, f));
  return object;
}

// Takes the object by value, so the caller's copy stays unsorted. The console is set to capture
// first, which keeps the progress rows of the reference sort out of the test's own output.
wfix_object sorted_by_reference(wfix_object object) {
  console_open(console_mode::capture);
  literal_sort_faces(object, no_new_face_sorted, nullptr);
  return object;
}

TEST(WfixProcess, UsageScreenWithoutArgumentsOrWithHelp) {
  std::string usage = BANNER_LINE;
  // The expected screen is built from the program's own table, so this part shows only that the
  // table is printed. The literal text at the end of the test pins the wording of the table
  // itself.
  for (std::string_view line : USAGE_LINES) usage += std::string(line) + "\n";
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{}, std::vector<std::string>{"--help"}}) {
    temp_dir dir;
    process_result r = wfix(dir, arguments);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, usage);
    EXPECT_EQ(r.err, "");
    EXPECT_TRUE(dir.entries().empty());
  }
  EXPECT_EQ(usage.substr(BANNER_LINE.size()),
            "\nUsage:\n"
            "  WFIX  <infile> [-ooutfile] [-s]\n"
            "  infile : file to read in/modify\n"
            "    -O   : Specify output filename (no spaces between argument and\n"
            "           filename). Defaults to <infile>.\n"
            "    -S   : Swaps the direction of the polygon normals. Sort or Swap, not both\n");
}

// The argument has neither the extension nor a matching capital form, yet the result must go back
// into octa.zm. The single directory entry shows that no second file named OCTA.ZM appears beside
// it.
TEST(WfixProcess, SortsInPlaceUnderTheNameAsItExistsInAnyCase) {
  temp_dir dir;
  dir.write("octa.zm", file_text(inward_octahedron()));
  process_result r = wfix(dir, {"octa"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, SORT_HEADER + "|    8/8 Sorted\n");
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(dir.read("octa.zm"), file_text(sorted_by_reference(inward_octahedron())));
  EXPECT_EQ(dir.entries(), std::vector<std::string>{"octa.zm"});
}

// Swapping twice restores an object, so the second run, in place and with a capital -S, must give
// back the first bytes.
TEST(WfixProcess, SwapToAnotherNameAndBackGivesTheSameBytes) {
  temp_dir dir;
  std::string original = file_text(inward_octahedron());
  dir.write("SHIP.ZM", original);
  process_result r = wfix(dir, {"ship", "-s", "-oout"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, BANNER_LINE + "\nSwapping normals.\n");
  EXPECT_EQ(dir.read("SHIP.ZM"), original);
  ASSERT_TRUE(dir.exists("OUT.ZM"));
  // Without this check a swap that changed nothing would pass the round trip too.
  EXPECT_NE(dir.read("OUT.ZM"), original);
  EXPECT_EQ(dir.read("OUT.ZM").size(), original.size());
  EXPECT_EQ(wfix(dir, {"out", "-S"}).status, 0);
  EXPECT_EQ(dir.read("OUT.ZM"), original);
}

// The two faces share no vertex, so the sort cannot pass from the first to the second and the
// count stays at 1 of 2. The run must still end by itself with status 0 and save what it has.
TEST(WfixProcess, ObjectThatCannotBeSortedCompletelyEndsWithoutAKey) {
  temp_dir dir;
  wfix_object object =
      make_object({{100, 0, 0}, {0, 100, 0}, {0, 0, 100}, {-10, 0, 0}, {0, -10, 0}, {0, 0, -10}},
                  {{0, 1, 2}, {3, 4, 5}}, {{-148, -148, -148}, {1, 2, 3}});
  dir.write("PAIR.ZM", file_text(object));
  process_result r = wfix(dir, {"pair"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, SORT_HEADER + "/    1/2 Sorted\n");
  // Only the face that was reached changes: its indices are reversed and its normal becomes 256 /
  // sqrt(3), about 148, on each axis. Face 1 must keep its order and even its meaningless normal
  // {1, 2, 3}.
  object.faces[0] = {2, 1, 0};
  object.face_normals[0] = {148, 148, 148};
  EXPECT_EQ(dir.read("PAIR.ZM"), file_text(object));
}

// The three vertices lie on the x axis, so the only face has no area and gives no direction to
// start from. The header is printed but no progress row follows, and the stored normal survives.
TEST(WfixProcess, ObjectWithoutSeedIsWrittenBackUnchanged) {
  temp_dir dir;
  std::string bytes =
      file_text(make_object({{100, 0, 0}, {-100, 0, 0}, {0, 0, 0}}, {{0, 1, 2}}, {{0, 0, 256}}));
  dir.write("FLAT.ZM", bytes);
  process_result r = wfix(dir, {"flat"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, SORT_HEADER);
  EXPECT_EQ(dir.read("FLAT.ZM"), bytes);
}

// The exit status equals the number in the message. A missing file gives 2, a missing folder 3 and
// a directory in the file's place 5, though the first two share the same system text. The address
// differs between a failure on the input, 0041:00C6, and one on the output, 0041:01B4.
TEST(WfixProcess, FailedFileOperationsGiveTheRuntimeErrorAndTouchNothing) {
  struct failure {
    std::vector<std::string> arguments;
    int status;
    std::string line;
  };
  const std::vector<failure> failures = {
      {{"missing"}, 2, "Runtime error 002 at 0041:00C6.\nMISSING.ZM: No such file or directory\n"},
      {{"nodir/ship"},
       3,
       "Runtime error 003 at 0041:00C6.\nNODIR/SHIP.ZM: No such file or directory\n"},
      {{"ship", "-onodir/out"},
       3,
       "Runtime error 003 at 0041:01B4.\nNODIR/OUT.ZM: No such file or directory\n"},
      {{"ship", "-oadir"}, 5, "Runtime error 005 at 0041:01B4.\nADIR.ZM: Is a directory\n"},
      {{"adir"}, 5, "Runtime error 005 at 0041:00C6.\nADIR.ZM: Is a directory\n"},
  };
  for (const failure& f : failures) {
    SCOPED_TRACE(f.arguments.back());
    temp_dir dir;
    std::string original = file_text(inward_octahedron());
    dir.write("SHIP.ZM", original);
    // ADIR.ZM is a directory under a name WFIX would derive from "adir", so both reading and
    // writing it must fail.
    ASSERT_EQ(::mkdir(dir.file("ADIR.ZM").c_str(), 0755), 0);
    process_result r = wfix(dir, f.arguments);
    EXPECT_EQ(r.status, f.status);
    EXPECT_EQ(r.err, f.line);
    EXPECT_EQ(dir.read("SHIP.ZM"), original);
    EXPECT_EQ(dir.entries(), (std::vector<std::string>{"ADIR.ZM", "SHIP.ZM"}));
  }
}

TEST(WfixProcess, FileEndingInsideASectionIsReadError100AndLeftUntouched) {
  // The flags and the vertex count take 2 bytes each and the six vertices 36, so the vertices end
  // at byte 40 and a cut at 41 falls in the face header. The last size drops one byte of the final
  // normal.
  std::string whole = file_text(inward_octahedron());
  // Inside the flags, the vertex count, the vertices, the face count, the faces, the normals.
  for (std::size_t size : {std::size_t{1}, std::size_t{3}, std::size_t{20}, std::size_t{41},
                           std::size_t{43}, std::size_t{60}, whole.size() - 1}) {
    SCOPED_TRACE(size);
    temp_dir dir;
    dir.write("CUT.ZM", whole.substr(0, size));
    process_result r = wfix(dir, {"cut"});
    EXPECT_EQ(r.status, 100);
    EXPECT_EQ(r.err, "Runtime error 100 at 0041:00C6.\nCUT.ZM: the file ends too soon, after " +
                         std::to_string(size) + (size == 1 ? " byte\n" : " bytes\n"));
    // The banner alone, without the sort header, shows that the whole file is read before the sort
    // is announced.
    EXPECT_EQ(r.out, BANNER_LINE);
    EXPECT_EQ(dir.read("CUT.ZM"), whole.substr(0, size));
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"CUT.ZM"});
  }
}

TEST(WfixProcess, FilesOutsideTheHandledLayoutAreRefusedAndLeftUntouched) {
  wfix_object four = inward_octahedron();
  std::string four_index;  // as FACECONV writes it: four indices per face
  {
    zm_object z;
    z.flags = 7;
    z.vertices = four.vertices;
    z.vertices_per_face = 4;
    z.face_count = four.faces.size();
    // The third index is repeated to fill four places, so {0, 4, 2} is stored as 0, 4, 2, 2.
    for (const wfix_face& f : four.faces)
      z.face_indices.insert(z.face_indices.end(), {f[0], f[1], f[2], f[2]});
    z.face_normals = four.face_normals;
    std::vector<unsigned char> b = write_zm_object(z);
    four_index.assign(b.begin(), b.end());
  }
  std::string with_vertex_normals = file_text(inward_octahedron());
  // The low byte of the flags goes from 7 to 15, which announces vertex normals. The six normals
  // of 6 bytes appended next make that section complete, so the refusal is not about a short file.
  with_vertex_normals[0] = 15;
  with_vertex_normals.append(6 * 6, '\x01');
  wfix_object bad = inward_octahedron();
  // Six vertices allow indices 0 to 5, so 6 is the first one out of range.
  bad.faces[3][1] = 6;
  for (const std::string& bytes : {four_index, with_vertex_normals, file_text(bad)}) {
    temp_dir dir;
    dir.write("ODD.ZM", bytes);
    process_result r = wfix(dir, {"odd", "-oout"});
    EXPECT_EQ(r.status, 1);
    // The wording is left open here; the message only has to be exactly one line.
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_EQ(r.out, BANNER_LINE);
    EXPECT_EQ(dir.read("ODD.ZM"), bytes);
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"ODD.ZM"});
  }
}

}  // namespace

// What the arguments drop is named, a "-" argument that is no option of WFIX is refused before
// anything is read, and -oNAME and -s keep their meaning and their output.
TEST(WfixProcess, ArgumentsAreNamedRefusedOrTaken) {
  const std::string original = file_text(inward_octahedron());
  const std::string sorted = file_text(sorted_by_reference(inward_octahedron()));
  wfix_object swapped_object = inward_octahedron();
  swap_normals(swapped_object);
  const std::string swapped = file_text(swapped_object);
  const std::string refused = " is not an option of WFIX here: see WFIX --help";
  const std::string swap_out = BANNER_LINE + "\nSwapping normals.\n";
  const std::string sort_out = SORT_HEADER + "|    8/8 Sorted\n";
  struct argument_case {
    std::vector<std::string> arguments;
    int status;
    std::string out;
    std::string err;
    std::string written;  // the name whose bytes are checked against bytes, beside T.ZM
    std::string bytes;
  };
  // The order of the rules shows in the cases. A refused option leaves no X.ZM even after a valid
  // -oX, "-omy-sorted.zm" counts as a swap because the name contains "-s", and a fourth argument
  // makes WFIX drop all but the first, so T.ZM is sorted in place.
  const argument_case cases[] = {
      {{"T", "--output=x.zm"}, 1, BANNER_LINE, "--output=x.zm" + refused + "\n", "T.ZM", original},
      {{"T", "--help"}, 1, BANNER_LINE, "--help" + refused + "\n", "T.ZM", original},
      {{"-x"}, 1, BANNER_LINE, "-x" + refused + " (a file named -x is ./-x)\n", "T.ZM", original},
      {{"T", "-oX", "-sx"}, 1, BANNER_LINE, "-sx" + refused + "\n", "T.ZM", original},
      {{"T", "-omy-sorted.zm"},
       0,
       swap_out,
       "-omy-sorted.zm holds -s, so WFIX swaps the normals instead of sorting (the original's "
       "rule); name the output otherwise to sort\n",
       "MY-SORTED.ZM",
       swapped},
      {{"T", "x"}, 0, sort_out, "Ignored: x (neither -oNAME nor -s)\n", "T.ZM", sorted},
      {{"T", "-oX", "-s", "y"},
       0,
       sort_out,
       "Ignored: -oX -s y (with four or more arguments WFIX reads the first only)\n",
       "T.ZM",
       sorted},
      {{"T", "-oX", "-s"}, 0, swap_out, "", "X.ZM", swapped},
      {{"T", "-S"}, 0, swap_out, "", "T.ZM", swapped},
      {{"T", "-OX"}, 0, sort_out, "", "X.ZM", sorted},
      {{"./-t.zm"}, 0, sort_out, "", "-T.ZM", sorted},
  };
  for (const argument_case& c : cases) {
    SCOPED_TRACE(c.arguments.back());
    temp_dir dir;
    dir.write("T.ZM", original);
    // Present in every case so that "./-t.zm" has a file to find, and so that it shows up in each
    // directory listing.
    dir.write("-T.ZM", original);
    const process_result r = wfix(dir, c.arguments);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(dir.read(c.written), c.bytes);
    // Both inputs remain whatever happens. A separate output adds one name, and the list is sorted
    // again because MY-SORTED.ZM belongs between the two.
    std::vector<std::string> expected = {"-T.ZM", "T.ZM"};
    if (c.written != "T.ZM" && c.written != "-T.ZM") expected.push_back(c.written);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(dir.entries(), expected);
  }
}
