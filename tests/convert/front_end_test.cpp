/*
 * Checks how derive_names turns the command-line arguments and a converter's own extension into an
 * input and an output name, working on strings alone. One test fixes the upper-cased names, the
 * other the spelling as typed, which is returned beside them.
 */
#include <gtest/gtest.h>

#include "convert/front_end.h"

using namespace zm::common;
using namespace zm::format;
using namespace zm::convert;

TEST(FrontEnd, DerivesInputAndOutputNames) {
  struct name_case {
    std::vector<std::string> arguments;
    std::string_view extension;
    std::string input, output;
  };
  // In these rows an input that already holds the extension gets no second one, and the output
  // replaces what follows the last dot: CUBE.DXF.OLD gives CUBE.DXF.ZM. Dots in a directory such
  // as OBJ.V2 do not count.
  const name_case cases[] = {
      {{"cube"}, ".DXF", "CUBE.DXF", "CUBE.ZM"},
      {{"cube"}, ".ASC", "CUBE.ASC", "CUBE.ZM"},
      {{"cube.dxf"}, ".DXF", "CUBE.DXF", "CUBE.ZM"},
      {{"CUBE.dxf"}, ".DXF", "CUBE.DXF", "CUBE.ZM"},
      {{"CUBE.DXF.OLD"}, ".DXF", "CUBE.DXF.OLD", "CUBE.DXF.ZM"},
      {{"MODEL.TXT"}, ".DXF", "MODEL.TXT.DXF", "MODEL.TXT.ZM"},
      {{"C:\\OBJ.V2\\CUBE"}, ".DXF", "C:\\OBJ.V2\\CUBE.DXF", "C:\\OBJ.V2\\CUBE.ZM"},
      {{"models/v1.2/cube"}, ".ASC", "MODELS/V1.2/CUBE.ASC", "MODELS/V1.2/CUBE.ZM"},
      {{"cube", "out"}, ".DXF", "CUBE.DXF", "OUT.ZM"},
      {{"cube", "out.bin"}, ".DXF", "CUBE.DXF", "OUT.BIN"},
      {{"cube", "..\\x"}, ".DXF", "CUBE.DXF", "..\\X"},
      {{"a", "b", "c"}, ".DXF", "A.DXF", "A.ZM"},
      {{"cube.asc"}, ".DXF", "CUBE.ASC.DXF", "CUBE.ASC.ZM"},
      {{"caf\xc3\xa9"}, ".ASC", "CAF\xc3\xa9.ASC", "CAF\xc3\xa9.ZM"},  // bytes above 127 kept
  };
  for (const name_case& c : cases) {
    converter_names names = derive_names(c.arguments, c.extension);
    EXPECT_EQ(names.input_name, c.input) << c.arguments[0];
    EXPECT_EQ(names.output_name, c.output) << c.arguments[0];
  }
}

TEST(FrontEnd, KeepsTheTypedSpellingAsAHint) {
  converter_names one = derive_names({"Models/Cube"}, ".DXF");
  EXPECT_EQ(one.input_typed, "Models/Cube");
  // A derived output hint ends at its dot, without ZM; a second argument stays as typed.
  EXPECT_EQ(one.output_typed, "Models/Cube.");
  converter_names given = derive_names({"cube.Dxf", "Out"}, ".DXF");
  EXPECT_EQ(given.input_typed, "cube.Dxf");
  EXPECT_EQ(given.output_typed, "Out");
  EXPECT_EQ(derive_names({"cube.Dxf"}, ".DXF").output_typed, "cube.");
}
