// Each program fed every other kind of file a user might hand it by mistake (the other
// programs' inputs, an empty file, random bytes, NUL bytes, one very long line): it either does
// its job or stops with one line (its message or the run-time error report), never by a
// signal, leaves the input as it was and writes an output only when it succeeds. A failure
// may add one line saying what failed (the file and the reason, or the kind of model it is).

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "format/zm.h"
#include "tests/robust/robust_inputs.h"
#include "tests/support/process.h"
#include "tests/support/temp_dir.h"

using namespace zm::format;
using namespace zm::test_support;

namespace {

struct kind_of_file {
  const char* name;
  std::string bytes;
};

std::vector<kind_of_file> kinds_of_file() {
  const zm_object object = octahedron(zm_layouts()[0]);
  std::mt19937 random(7);
  std::string noise(4096, '\0');
  for (char& c : noise) c = static_cast<char>(random() & 0xFF);
  return {
      {"ZM, 3 indices", text_of(write_zm_object(object))},
      {"ZM, 4 indices", text_of(write_zm_object(octahedron(zm_layouts()[1])))},
      {"DXF", as_dxf(object)},
      {"ASC", as_asc(object, true)},
      {"empty", ""},
      {"random bytes", noise},
      {"NUL bytes", std::string(1024, '\0')},
      {"one long line", std::string(100000, '7')},
  };
}

int line_count(const std::string& text) {
  return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

TEST(WrongInputs, EachProgramOnEveryKindOfFile) {
  struct program {
    const char* name;
    const char* input;
    const char* output;
    std::vector<int> statuses;  // besides 0
  };
  const program programs[] = {
      {"FACECONV", "IN.DXF", "IN.ZM", {1, 106, 201}},
      {"TRICONV", "IN.ASC", "IN.ZM", {1, 201}},
      {"WFIX", "IN.ZM", "OUT.ZM", {1, 100}},
      {"zmrender", "IN.ZM", "IN.png", {1, 100}},
  };
  for (const kind_of_file& kind : kinds_of_file()) {
    for (const program& p : programs) {
      temp_dir dir;
      dir.write(p.input, kind.bytes);
      std::vector<std::string> argv = {program_path(p.name), "in"};
      if (std::string(p.name) == "WFIX") argv = {program_path(p.name), "in", "-Oout.zm"};
      process_options in_dir;
      in_dir.cwd = dir.path;
      const process_result r = run_process(argv, in_dir);
      const std::string where = std::string(p.name) + " on " + kind.name;
      const bool known = r.status == 0 || std::find(p.statuses.begin(), p.statuses.end(),
                                                    r.status) != p.statuses.end();
      EXPECT_TRUE(known) << where << ": status " << r.status << "\n" << r.err;
      if (r.status == 0) {
        EXPECT_TRUE(dir.exists(p.output)) << where;
        // Only warnings may appear, one line each.
        for (std::size_t at = 0; at < r.err.size(); at = r.err.find('\n', at) + 1) {
          const std::string line = r.err.substr(at, r.err.find('\n', at) - at);
          const bool warning =
              line == "Could not normalize normal vector." ||
              line.ends_with("scale the model up.") ||
              line.ends_with(" after the object were not read.") ||
              line.find(", not a ZM object: convert it with ") != std::string::npos ||
              line.ends_with(", imported as zmimport would") ||
              line.ends_with(", converted as FACECONV would") ||
              line.ends_with("converts drawings made of other entities.");
          EXPECT_TRUE(warning) << where << ": " << line;
        }
      } else {
        EXPECT_EQ(dir.entries(), std::vector<std::string>{p.input}) << where;
        // One line and what failed; a full FACECONV table says which limit before its report.
        const bool names_the_limit = r.err.rfind("The drawing needs more than 5001 ", 0) == 0;
        EXPECT_GE(line_count(r.err), names_the_limit ? 2 : 1) << where << "\n" << r.err;
        EXPECT_LE(line_count(r.err), names_the_limit ? 3 : 2) << where << "\n" << r.err;
      }
      EXPECT_TRUE(dir.read(p.input) == kind.bytes) << where;
    }
  }
}

}  // namespace
