/*
 * Checks how names are matched to directory entries whatever their case, and how names are made
 * printable. The lookup tests each build a fresh temporary directory, ask for a name and compare
 * the returned path, which carries the spelling found on disk. Where resolve_naming_twins is
 * tested, its warning is read back from a captured console. The twin tests need a file system that
 * keeps names differing only in case apart.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "common/console.h"
#include "common/names.h"
#include "common/shown_name.h"
#include "tests/support/temp_dir.h"

using namespace zm::common;
using namespace zm::test_support;

namespace fs = std::filesystem;

TEST(Names, ReadingFindsTheFileIgnoringCase) {
  temp_dir dir;
  fs::create_directory(dir.file("Models"));
  dir.write("Models/cube.zm", "x");
  const std::string base = dir.path + "/";
  EXPECT_EQ(resolve_for_reading(base + "MODELS/CUBE.ZM"), base + "Models/cube.zm");
  EXPECT_EQ(resolve_for_reading(base + "models/Cube.Zm"), base + "Models/cube.zm");
  // Nothing matches: the name comes back as it was, so that opening it fails.
  EXPECT_EQ(resolve_for_reading(base + "MODELS/SHIP.ZM"), base + "Models/SHIP.ZM");
  // Each part of the path is matched in turn, so a folder is respelled even if the file below it
  // is missing, as with SHIP.ZM above. Here the folder itself has no match, and the whole name
  // stays as given.
  EXPECT_EQ(resolve_for_reading(base + "NONE/CUBE.ZM"), base + "NONE/CUBE.ZM");
}

TEST(Names, ExactSpellingWinsThenTypedSpellingThenByteOrder) {
  temp_dir dir;
  const std::string base = dir.path + "/";
  dir.write("cube.zm", "a");
  dir.write("Cube.zm", "b");
  dir.write("CUBE.ZM", "c");
  EXPECT_EQ(resolve_for_reading(base + "CUBE.ZM"), base + "CUBE.ZM");
  fs::remove(dir.file("CUBE.ZM"));
  // Two candidates: the one spelled as typed, else the first in byte order ("Cube" < "cube").
  EXPECT_EQ(resolve_for_reading(base + "CUBE.ZM", base + "cube"), base + "cube.zm");
  EXPECT_EQ(resolve_for_reading(base + "CUBE.ZM"), base + "Cube.zm");
}

// One order for every program: the spelling typed, where it exists; the derived (upper-case)
// one; one beginning with the typed spelling; the first in byte order. Each entry not taken is
// named in one warning.
TEST(Names, OneOrderForTwinsAndAWarningNamingThem) {
  // Names are relative to the case's own directory. An empty typed means no typed spelling, an
  // empty warning that nothing may be printed.
  struct twin_case {
    std::vector<std::string> files;
    std::string derived, typed;
    std::string taken;
    std::string warning;  // after the directory's path
  };
  const twin_case cases[] = {
      {{"TORUS.ZM", "torus.zm"},
       "TORUS.ZM",
       "torus.zm",
       "torus.zm",
       "torus.zm: also TORUS.ZM here, which differs only in case; reading "},
      {{"TORUS.ZM", "torus.zm"},
       "TORUS.ZM",
       "torus",
       "TORUS.ZM",
       "TORUS.ZM: also torus.zm here, which differs only in case; reading "},
      {{"TORUS.ZM", "torus.zm"},
       "TORUS.ZM",
       "",
       "TORUS.ZM",
       "TORUS.ZM: also torus.zm here, which differs only in case; reading "},
      // The typed spelling does not exist: the derived one still comes first.
      {{"TORUS.ZM", "torus.zm"},
       "TORUS.ZM",
       "Torus.zm",
       "TORUS.ZM",
       "TORUS.ZM: also torus.zm here, which differs only in case; reading "},
      {{"Torus.zm", "torus.zm", "torus.ZM"},
       "TORUS.ZM",
       "torus",
       "torus.ZM",
       "torus.ZM: also Torus.zm and torus.zm here, which differ only in case; reading "},
      {{"Torus.zm", "torus.zm"},
       "TORUS.ZM",
       "",
       "Torus.zm",
       "Torus.zm: also torus.zm here, which differs only in case; reading "},
      {{"torus.zm"}, "TORUS.ZM", "torus", "torus.zm", ""},
      {{"TORUS.ZM"}, "TORUS.ZM", "torus.zm", "TORUS.ZM", ""},
  };
  for (const twin_case& c : cases) {
    SCOPED_TRACE(c.typed + " -> " + c.taken);
    temp_dir dir;
    for (const std::string& f : c.files) dir.write(f, f);
    const std::string base = dir.path + "/";
    // An empty spelling must stay empty: with base in front it would be the directory's path
    // instead of no spelling.
    const std::string typed = c.typed.empty() ? "" : base + c.typed;
    EXPECT_EQ(resolve_for_reading(base + c.derived, typed), base + c.taken);
    EXPECT_EQ(resolve_for_writing(base + c.derived, typed), base + c.taken);
    // Opened anew for each case, since the comparison below expects the text of this case alone.
    console_open(console_mode::capture);
    EXPECT_EQ(resolve_naming_twins(base + c.derived, typed, name_use::reading), base + c.taken);
    EXPECT_EQ(resolve_naming_twins(base + c.derived, typed, name_use::reading), base + c.taken);
    // For the first case in a directory D this is "D/torus.zm: also TORUS.ZM here, which differs
    // only in case; reading D/torus.zm" and a newline, once for the two calls.
    const std::string expected = c.warning.empty() ? "" : base + c.warning + base + c.taken + "\n";
    EXPECT_EQ(console_output(), expected) << "once a run, and only where there are twins";
  }
}

TEST(Names, TwinFoldersAndWritingAreNamedToo) {
  temp_dir dir;
  fs::create_directory(dir.file("OUT"));
  fs::create_directory(dir.file("out"));
  dir.write("out/ship.zm", "old");
  const std::string base = dir.path + "/";
  console_open(console_mode::capture);
  // The typed spelling picks out, though OUT is the exact derived name. The file itself has no
  // twin, so the warning names only the folders.
  EXPECT_EQ(resolve_naming_twins(base + "OUT/SHIP.ZM", base + "out/ship", name_use::writing),
            base + "out/ship.zm");
  EXPECT_EQ(console_output(),
            base + "out: also OUT here, which differs only in case; writing " + base + "out\n");
}

TEST(Names, WritingReplacesAMatchOrCreatesTheDerivedName) {
  temp_dir dir;
  const std::string base = dir.path + "/";
  fs::create_directory(dir.file("out"));
  dir.write("out/ship.zm", "old");
  EXPECT_EQ(resolve_for_writing(base + "OUT/SHIP.ZM"), base + "out/ship.zm");
  // The folder is still matched, but no file in it fits, so the derived spelling is kept.
  EXPECT_EQ(resolve_for_writing(base + "OUT/NEW.ZM"), base + "out/NEW.ZM");
}

TEST(Names, RelativeNamesResolveAgainstTheWorkingDirectory) {
  temp_dir dir;
  dir.write("model.asc", "x");
  // The working directory belongs to the whole process, so it must be put back for later tests.
  // EXPECT_EQ goes on after a mismatch and reaches that line, where ASSERT_EQ would return early.
  fs::path old = fs::current_path();
  fs::current_path(dir.path);
  EXPECT_EQ(resolve_for_reading("MODEL.ASC"), "model.asc");
  EXPECT_EQ(resolve_for_reading("./MODEL.ASC"), "./model.asc");
  fs::current_path(old);
}

TEST(Names, EqualIgnoringCaseFoldsAsciiOnly) {
  EXPECT_TRUE(equal_ignoring_case("abc.ZM", "ABC.zm"));
  EXPECT_FALSE(equal_ignoring_case("\xe4", "\xc4"));
  EXPECT_FALSE(equal_ignoring_case("ab", "abc"));
}

TEST(ShownName, ControlCharactersAreEscapedOtherBytesKept) {
  // The length 8 is given because the name holds a zero byte, at which a plain literal would end.
  // Newline, CR and tab get letter escapes, the other control bytes here two hex digits.
  const std::pair<std::string, std::string> cases[] = {
      {"CUBE.ZM", "CUBE.ZM"},
      {"a b/..\\X.ZM", "a b/..\\X.ZM"},  // a backslash stays: DOS names hold them
      {"\xe9T\xe9.ZM", "\xe9T\xe9.ZM"},
      {"A\nB.ZM", "A\\nB.ZM"},
      {"A\rB\tC", "A\\rB\\tC"},
      {std::string("A\0\x1b[31m\x7f", 8), "A\\x00\\x1b[31m\\x7f"},
      {"", ""},
  };
  for (const auto& [name, shown] : cases) EXPECT_EQ(shown_name(name), shown);
}
