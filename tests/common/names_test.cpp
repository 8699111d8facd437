#include <gtest/gtest.h>

#include <filesystem>

#include "common/names.h"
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

TEST(Names, WritingReplacesAMatchOrCreatesTheDerivedName) {
  temp_dir dir;
  const std::string base = dir.path + "/";
  fs::create_directory(dir.file("out"));
  dir.write("out/ship.zm", "old");
  EXPECT_EQ(resolve_for_writing(base + "OUT/SHIP.ZM"), base + "out/ship.zm");
  EXPECT_EQ(resolve_for_writing(base + "OUT/NEW.ZM"), base + "out/NEW.ZM");
}

TEST(Names, RelativeNamesResolveAgainstTheWorkingDirectory) {
  temp_dir dir;
  dir.write("model.asc", "x");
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
