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
    {{"-s"}, "-S.ZM", "-S.ZM", false},  // argument 1 is always the input name
    {{"--help", "-s"}, "--HELP.ZM", "--HELP.ZM", true},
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
  EXPECT_TRUE(read_run_settings({"--HELP"}, settings));
}

}  // namespace
