/*
 * Checks how a list of command-line arguments becomes the input name, output name and swap mode,
 * and which arguments are refused or warned about. Tables of cases go through read_run_settings,
 * and the fields and warning texts it leads to are compared with the expected ones. A separate
 * test covers when the usage screen is wanted, which the function signals by returning false.
 */
#include "wfix/run_settings.h"

#include <gtest/gtest.h>

using namespace zm::wfix;

namespace {

struct settings_case {
  std::vector<std::string> arguments;
  std::string input;
  std::string output;
  bool swap;
};

// Names turn to upper case, .ZM is added when there is no dot, and the last -o wins. The marks
// count inside an argument too: -omy-ship contains -s and so switches swapping on, while x-oy
// loses its first two characters and leaves OY.ZM. With four arguments only the first takes
// effect.
const std::vector<settings_case> CASES = {
    {{"ship"}, "SHIP.ZM", "SHIP.ZM", false},
    {{"ship.dat"}, "SHIP.DAT", "SHIP.DAT", false},
    {{"models.v2/ship"}, "MODELS.V2/SHIP", "MODELS.V2/SHIP", false},  // a dot anywhere counts
    {{"ship", "-oout"}, "SHIP.ZM", "OUT.ZM", false},
    {{"ship", "-Oout.bin"}, "SHIP.ZM", "OUT.BIN", false},
    {{"ship", "-oout", "-s"}, "SHIP.ZM", "OUT.ZM", true},
    {{"ship", "-S", "-oout"}, "SHIP.ZM", "OUT.ZM", true},
    {{"ship", "-oa", "-ob"}, "SHIP.ZM", "B.ZM", false},
    {{"ship", "-omy-ship"}, "SHIP.ZM", "MY-SHIP.ZM", true},
    {{"ship", "-o"}, "SHIP.ZM", ".ZM", false},
    {{"ship", "x"}, "SHIP.ZM", "SHIP.ZM", false},
    {{"ship", "x-oy"},
     "SHIP.ZM",
     "OY.ZM",
     false},  // the first two characters go, whatever they are
    {{"ship", "-s", "x", "y"}, "SHIP.ZM", "SHIP.ZM", false},
    {{"ship", "-oout", "-s", "y"}, "SHIP.ZM", "SHIP.ZM", false},
    {{"-s"}, "-S.ZM", "-S.ZM", false},  // argument 1 is always the input name (refused)
    {{"./-s"}, "./-S", "./-S", false},
    {{"\xe9t\xe9"}, "\xe9T\xe9.ZM", "\xe9T\xe9.ZM", false},  // bytes above 127 stay
};

TEST(RunSettings, OptionTable) {
  for (const settings_case& c : CASES) {
    std::string shown;
    for (const std::string& a : c.arguments) shown += a + " ";
    SCOPED_TRACE(shown);
    run_settings settings;
    ASSERT_TRUE(read_run_settings(c.arguments, settings));
    EXPECT_EQ(settings.input_name, c.input);
    EXPECT_EQ(settings.output_name, c.output);
    EXPECT_EQ(settings.swap_mode, c.swap);
  }
}

// The typed fields keep the letter case and get no extension, while output_name has both changes
// applied.
TEST(RunSettings, TypedSpellingIsKeptForNameResolution) {
  run_settings settings;
  ASSERT_TRUE(read_run_settings({"Cube", "-oMy/Out"}, settings));
  EXPECT_EQ(settings.input_typed, "Cube");
  EXPECT_EQ(settings.output_name, "MY/OUT.ZM");
  EXPECT_EQ(settings.output_typed, "My/Out");
}

TEST(RunSettings, UsageScreenWithoutArgumentsOrWithHelpAlone) {
  run_settings settings;
  EXPECT_FALSE(read_run_settings({}, settings));
  EXPECT_FALSE(read_run_settings({"--help"}, settings));
  // Only the lower-case spelling, standing alone, asks for the usage screen. This one is read as
  // an input name and refused for its leading dash, yet the function still returns true, so a
  // caller must look at refused as well.
  EXPECT_TRUE(read_run_settings({"--HELP"}, settings));
  EXPECT_EQ(settings.refused, "--HELP");
}

// The rules stay; what they drop is named, and a "-" argument that is not -oNAME or -s (either
// case) is refused wherever it stands.
TEST(RunSettings, RefusedIgnoredAndSwappingArguments) {
  struct argument_case {
    std::vector<std::string> arguments;
    std::string refused;
    std::string ignored_warning;
    std::string swap_warning;
  };
  const std::string four = " (with four or more arguments WFIX reads the first only)";
  const std::string swaps =
      " holds -s, so WFIX swaps the normals instead of sorting (the "
      "original's rule)";
  // Refusal and warnings are separate results. The argument -sx is refused for its form and also
  // reported for containing -s, whereas a plain -s beside -omy-sorted.zm removes the swap warning
  // because swapping was asked for outright. A fourth argument such as -y is refused even though
  // only the first is read.
  const argument_case cases[] = {
      {{"t", "--output=x.zm"}, "--output=x.zm", "", ""},
      {{"t", "--help"}, "--help", "Ignored: --help (neither -oNAME nor -s)", ""},
      {{"-x"}, "-x", "", ""},
      {{"--help", "-s"}, "--help", "", ""},
      {{"t", "-sx"}, "-sx", "", "-sx" + swaps},
      {{"t", "-oX", "-s", "-y"}, "-y", "Ignored: -oX -s -y" + four, ""},
      {{"t", "x"}, "", "Ignored: x (neither -oNAME nor -s)", ""},
      {{"t", "x", "y", "z"}, "", "Ignored: x y z" + four, ""},
      {{"t", "-omy-sorted.zm"},
       "",
       "",
       "-omy-sorted.zm" + swaps + "; name the output otherwise to sort"},
      {{"t", "my-sorted.zm"}, "", "", "my-sorted.zm" + swaps},
      {{"t", "x-oy"}, "", "", ""},
      {{"t", "-omy-sorted.zm", "-s"}, "", "", ""},
      {{"t", "-oX", "-s"}, "", "", ""},
      {{"t", "-S"}, "", "", ""},
      {{"t", "-OX"}, "", "", ""},
      {{"t", "-o"}, "", "", ""},
  };
  for (const argument_case& c : cases) {
    // Labels a failure with the last argument, so each case needs at least one.
    SCOPED_TRACE(c.arguments.back());
    run_settings settings;
    ASSERT_TRUE(read_run_settings(c.arguments, settings));
    EXPECT_EQ(settings.refused, c.refused);
    EXPECT_EQ(ignored_warning(settings), c.ignored_warning);
    EXPECT_EQ(swap_warning(settings), c.swap_warning);
  }
}

}  // namespace
