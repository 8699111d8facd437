#include <gtest/gtest.h>

#include "tools/zmimport/import_options.h"

TEST(ImportOptions, ReadsTheCommandLine) {
  struct {
    std::vector<std::string> args;
    std::string input, output, typed;
    bool fit;
    int fit_to;
    double factor;
    std::size_t faces;
  } cases[] = {
      {{"cube.obj"}, "cube.obj", "CUBE.ZM", "cube.ZM", true, 1000, 1, 32767},
      {{"dir.v2/model"},
       "dir.v2/model",
       "DIR.V2/MODEL.ZM",
       "dir.v2/model.ZM",
       true,
       1000,
       1,
       32767},
      {{"--fit", "0", "a.stl"}, "a.stl", "A.ZM", "a.ZM", true, 0, 1, 32767},
      {{"a.ply", "--scale", "2.5", "--faces", "100", "-o", "out.zm"},
       "a.ply",
       "out.zm",
       "out.zm",
       false,
       1000,
       2.5,
       100},
      {{"--", "-odd.obj"}, "-odd.obj", "-ODD.ZM", "-odd.ZM", true, 1000, 1, 32767},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.args.front());
    import_options o;
    std::string problem;
    ASSERT_EQ(parse_import_options(c.args, o, problem), import_parse::run) << problem;
    EXPECT_EQ(o.input_name, c.input);
    EXPECT_EQ(o.output_name, c.output);
    EXPECT_EQ(o.output_typed, c.typed);
    EXPECT_EQ(o.scale.fit, c.fit);
    if (c.fit)
      EXPECT_EQ(o.scale.fit_to, c.fit_to);
    else
      EXPECT_EQ(o.scale.factor, c.factor);
    EXPECT_EQ(o.max_faces, c.faces);
  }
}

TEST(ImportOptions, RefusesBadValues) {
  struct {
    std::vector<std::string> args;
    std::string problem;
  } cases[] = {
      {{"--fit", "32768", "a.obj"}, "--fit takes a whole number from 0 to 32767."},
      {{"--fit", "-1", "a.obj"}, "--fit takes a whole number from 0 to 32767."},
      {{"--fit", "10x", "a.obj"}, "--fit takes a whole number from 0 to 32767."},
      {{"--scale", "0", "a.obj"}, "--scale takes a number above 0."},
      {{"--scale", "inf", "a.obj"}, "--scale takes a number above 0."},
      {{"--faces", "0", "a.obj"}, "--faces takes a whole number from 1 to 32767."},
      {{"--faces", "32768", "a.obj"}, "--faces takes a whole number from 1 to 32767."},
      {{"--fit", "10", "--scale", "2", "a.obj"}, "Give --fit or --scale, not both."},
      {{"a.obj", "b.obj"}, "Only one model can be imported at a time."},
      {{"a.obj", "-o"}, "-o needs a value."},
      {{"--fast", "a.obj"}, "Unknown option --fast."},
      {{"--faces", "10"}, "No model given."},
  };
  for (auto& c : cases) {
    import_options o;
    std::string problem;
    EXPECT_EQ(parse_import_options(c.args, o, problem), import_parse::refused);
    EXPECT_EQ(problem, c.problem);
  }
  import_options o;
  std::string problem;
  EXPECT_EQ(parse_import_options({}, o, problem), import_parse::usage);
  EXPECT_EQ(parse_import_options({"--help"}, o, problem), import_parse::usage);
}
