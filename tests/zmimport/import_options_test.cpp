// zmimport's options as parsed; its refusals are in the tools' command-line table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/zmimport/import_options.h"

using namespace zm::tools::zmimport;

// Where no output is named, it comes from the input: the extension gives way to .ZM and the name
// is raised to upper case, while typed keeps the input's own case. The dot in dir.v2/model belongs
// to the directory and cuts nothing off. A name given with -o or --output stays as written.
TEST(ImportOptions, ReadsTheCommandLine) {
  struct {
    std::vector<std::string> args;
    std::string input, output, typed;
    scale_mode mode;
    int fit_to;
    double factor;
    std::size_t faces;
    // The default lets the cases leave it out; just the --no-distance-vertex case sets it to
    // false.
    bool distance_vertex = true;
  } cases[] = {
      {{"cube.obj"}, "cube.obj", "CUBE.ZM", "cube.ZM", scale_mode::radius, 0, 1, 32767},
      {{"dir.v2/model"},
       "dir.v2/model",
       "DIR.V2/MODEL.ZM",
       "dir.v2/model.ZM",
       scale_mode::radius,
       0,
       1,
       32767},
      {{"--fit", "0", "a.stl"}, "a.stl", "A.ZM", "a.ZM", scale_mode::fit, 0, 1, 32767},
      {{"--fit=20", "--faces=9", "--output=b.zm", "a.stl"},
       "a.stl",
       "b.zm",
       "b.zm",
       scale_mode::fit,
       20,
       1,
       9},
      {{"a.ply", "--scale", "2.5", "--faces", "100", "-o", "out.zm"},
       "a.ply",
       "out.zm",
       "out.zm",
       scale_mode::factor,
       0,
       2.5,
       100},
      {{"--no-distance-vertex", "--fit", "1000", "a.stl"},
       "a.stl",
       "A.ZM",
       "a.ZM",
       scale_mode::fit,
       1000,
       1,
       32767,
       false},
      {{"--", "-odd.obj"}, "-odd.obj", "-ODD.ZM", "-odd.ZM", scale_mode::radius, 0, 1, 32767},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.args.front());
    std::vector<std::string> words = c.args;
    // argv[0] is the program's name. It goes in before argv is filled, because inserting moves the
    // strings and would leave pointers into them dangling.
    words.insert(words.begin(), "zmimport");
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    import_options o;
    parse_import_options(static_cast<int>(argv.size()), argv.data(), o);
    EXPECT_EQ(o.input_name, c.input);
    EXPECT_EQ(o.output_name, c.output);
    EXPECT_EQ(o.output_typed, c.typed);
    EXPECT_EQ(o.scale.mode, c.mode);
    EXPECT_EQ(o.scale.fit_to, c.fit_to);
    EXPECT_EQ(o.scale.factor, c.factor);
    EXPECT_EQ(o.max_faces, c.faces);
    EXPECT_EQ(o.distance_vertex, c.distance_vertex);
  }
}
