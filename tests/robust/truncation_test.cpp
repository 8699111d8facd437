// Every prefix of a valid file, as a file cut short on an old disk or by a broken download
// would give it: each reader stops the way its program stops (run-time error 100 for a ZM
// file ending inside a section, the reader's own line for a text file), never reads past the
// end, and the programs leave the input as it was.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/console.h"
#include "common/text_reader.h"
#include "convert/asc_reader.h"
#include "convert/dxf_reader.h"
#include "format/zm.h"
#include "tests/robust/robust_inputs.h"
#include "tests/robust/stop_outcomes.h"
#include "tests/support/process.h"
#include "tests/support/stop_as_exception.h"
#include "tests/support/temp_dir.h"

using namespace zm::common;
using namespace zm::format;
using namespace zm::convert;
using namespace zm::test_support;

namespace {

// Where WFIX's reading decides to refuse a layout: the length from which it knows.
std::size_t wfix_refusal_length(const zm_layout& layout, std::size_t vertex_count) {
  if ((layout.flags & 15) != 7) return 2;                                      // after flags
  if (layout.vertices_per_face != 3) return 2 + 2 + 6 * vertex_count + 2 + 1;  // after k
  return SIZE_MAX;
}

TEST(Truncation, EveryPrefixOfEachZmLayoutInTheViewerAndWfix) {
  for (const zm_layout& layout : zm_layouts()) {
    const zm_object object = octahedron(layout);
    const std::vector<unsigned char> full = write_zm_object(object);
    const std::size_t refused_from = wfix_refusal_length(layout, object.vertices.size());
    for (std::size_t length = 0; length <= full.size(); ++length) {
      const std::vector<unsigned char> prefix(full.begin(), full.begin() + length);
      const bool whole = length == full.size();
      EXPECT_EQ(viewer_load_outcome(prefix), whole ? STOPPED_NORMALLY : 100)
          << layout.name << ", " << length << " bytes";
      const int wfix_expected = length >= refused_from ? 1 : whole ? STOPPED_NORMALLY : 100;
      EXPECT_EQ(wfix_read_outcome(prefix), wfix_expected)
          << layout.name << ", " << length << " bytes";
    }
  }
}

// The programs themselves on a sample of the prefixes: the exact stop, no output file, the
// input untouched (WFIX is asked to rewrite it in place).
TEST(Truncation, ProgramsOnCutZmFilesLeaveThemAlone) {
  for (const zm_layout& layout : zm_layouts()) {
    const std::vector<unsigned char> full = write_zm_object(octahedron(layout));
    const std::size_t refused_from =
        wfix_refusal_length(layout, octahedron(layout).vertices.size());
    for (std::size_t length : {std::size_t{0}, std::size_t{1}, full.size() / 2, full.size() - 1}) {
      if (length >= full.size()) continue;
      temp_dir dir;
      const std::string cut(full.begin(), full.begin() + length);
      dir.write("CUT.ZM", cut);
      const std::string where = std::string(layout.name) + ", " + std::to_string(length);

      process_options in_dir;
      in_dir.cwd = dir.path;
      // show loads the object before it needs a display, so it fails here like zmrender,
      // which says it in the new tools' way.
      process_result shown = run_process({program_path("show"), "cut"}, in_dir);
      EXPECT_EQ(shown.status, 100) << where << shown.err;
      EXPECT_NE(shown.err.find("Runtime error 100 at "), std::string::npos) << where;
      process_result rendered = run_process({program_path("zmrender"), "cut"}, in_dir);
      EXPECT_EQ(rendered.status, 1) << where << rendered.err;
      EXPECT_EQ(rendered.err, "zmrender: CUT.ZM: the file ends too soon\n") << where;
      process_result wfix = run_process({program_path("WFIX"), "cut"}, in_dir);
      if (length >= refused_from) {
        EXPECT_EQ(wfix.status, 1) << where;
        EXPECT_EQ(wfix.err.rfind("Cannot rewrite this file: ", 0), 0u) << where << wfix.err;
      } else {
        EXPECT_EQ(wfix.status, 100) << where;
        EXPECT_EQ(wfix.err,
                  "Runtime error 100 at 0041:00C6.\nCUT.ZM: the file ends too soon, after " +
                      std::to_string(length) + (length == 1 ? " byte\n" : " bytes\n"))
            << where;
      }
      EXPECT_EQ(dir.read("CUT.ZM"), cut) << where;
      EXPECT_EQ(dir.entries(), std::vector<std::string>{"CUT.ZM"}) << where;
    }
  }
}

struct text_outcome {
  int status = STOPPED_NORMALLY;
  std::string line;
  converter_mesh mesh;
};

text_outcome read_dxf(std::string_view text) {
  stops_as_exception stops;
  console_open(console_mode::capture);
  text_outcome out;
  out.mesh.corners_per_face = 4;
  text_reader in(text);
  try {
    read_drawing(in, out.mesh);
    compute_face_normals(out.mesh);
  } catch (const program_stopped& stop) {
    out.status = stop.status;
    out.line = stop.line;
  }
  return out;
}

text_outcome read_asc(std::string_view text) {
  stops_as_exception stops;
  console_open(console_mode::capture);
  text_outcome out;
  text_reader in(text);
  try {
    read_mesh(in, out.mesh);
    compute_face_normals(out.mesh);
  } catch (const program_stopped& stop) {
    out.status = stop.status;
    out.line = stop.line;
  }
  return out;
}

std::vector<std::size_t> line_starts(const std::string& text) {
  std::vector<std::size_t> starts = {0};
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n') starts.push_back(i + 1);
  }
  return starts;
}

// Lengths inside lines, a few hundred spread over the text.
std::vector<std::size_t> byte_sample(const std::string& text) {
  std::vector<std::size_t> lengths;
  for (std::size_t n = 1; n < text.size(); n += 1 + text.size() / 300) lengths.push_back(n);
  return lengths;
}

bool faces_begin_like(const converter_mesh& part, const converter_mesh& whole, std::size_t n) {
  if (part.mesh_faces.size() < n || whole.mesh_faces.size() < n) return false;
  for (std::size_t f = 0; f < n; ++f) {
    for (int c = 0; c < 4; ++c) {
      if (part.mesh_vertices.at(part.mesh_faces[f][c]) !=
          whole.mesh_vertices.at(whole.mesh_faces[f][c]))
        return false;
    }
  }
  return true;
}

TEST(Truncation, DxfPrefixesGiveTheFacesReadSoFar) {
  for (bool crlf : {false, true}) {
    const std::string full = as_dxf(octahedron(zm_layouts()[1]), crlf);
    const text_outcome whole = read_dxf(full);
    ASSERT_EQ(whole.status, STOPPED_NORMALLY);
    ASSERT_EQ(whole.mesh.mesh_faces.size(), 8u);
    // A face counts once the text goes on past its last coordinate line.
    std::vector<std::size_t> face_ends;
    for (std::size_t at = full.find(" 33"); at != std::string::npos; at = full.find(" 33", at + 1))
      face_ends.push_back(full.find('\n', full.find('\n', at) + 1) + 1);
    for (std::size_t length : line_starts(full)) {
      const text_outcome cut = read_dxf(std::string_view(full).substr(0, length));
      const auto kept = static_cast<std::size_t>(std::count_if(
          face_ends.begin(), face_ends.end(), [&](std::size_t e) { return e < length; }));
      EXPECT_EQ(cut.status, STOPPED_NORMALLY) << length;
      EXPECT_EQ(cut.mesh.mesh_faces.size(), kept) << length;
      EXPECT_TRUE(faces_begin_like(cut.mesh, whole.mesh, kept)) << length;
    }
    for (std::size_t length : byte_sample(full)) {
      const text_outcome cut = read_dxf(std::string_view(full).substr(0, length));
      if (cut.status != STOPPED_NORMALLY) {
        EXPECT_EQ(cut.status, 1) << length;
        EXPECT_EQ(cut.line, "Could not convert vertex.") << length;
        continue;
      }
      const std::size_t n = cut.mesh.mesh_faces.size();  // the last may hold a cut number
      EXPECT_TRUE(n <= 8 && faces_begin_like(cut.mesh, whole.mesh, n == 0 ? 0 : n - 1)) << length;
    }
  }
}

TEST(Truncation, AscPrefixesEndWithTheReadersLine) {
  for (bool crlf : {false, true}) {
    const std::string full = as_asc(octahedron(zm_layouts()[0]), crlf);
    ASSERT_EQ(read_asc(full).status, STOPPED_NORMALLY);
    const std::size_t needed = full.find('\n', full.find("Face 7:")) + 1;
    for (std::size_t length : line_starts(full)) {
      const text_outcome cut = read_asc(std::string_view(full).substr(0, length));
      if (length >= needed) {
        EXPECT_EQ(cut.status, STOPPED_NORMALLY) << length;
      } else {
        EXPECT_EQ(cut.status, 1) << length;
        EXPECT_EQ(cut.line, "Error reading ASC file.") << length;
      }
    }
    for (std::size_t length : byte_sample(full)) {
      const text_outcome cut = read_asc(std::string_view(full).substr(0, length));
      EXPECT_TRUE(cut.status == STOPPED_NORMALLY || cut.status == 1) << length;
      EXPECT_LE(cut.mesh.mesh_faces.size(), 8u);
    }
  }
}

// The converters as processes on cut text files: the same outcome as in-process, the cut
// input untouched, and an output file only after a normal end.
TEST(Truncation, ConvertersOnCutTextFiles) {
  const zm_object object = octahedron(zm_layouts()[0]);
  struct converter_case {
    const char* program;
    const char* input;
    std::string text;
    text_outcome (*read)(std::string_view);
  };
  const converter_case cases[] = {
      {"FACECONV", "CUT.DXF", as_dxf(object, true), read_dxf},
      {"TRICONV", "CUT.ASC", as_asc(object, true), read_asc},
  };
  for (const converter_case& c : cases) {
    for (std::size_t length : {std::size_t{0}, c.text.size() / 3, c.text.size() / 2 + 7,
                               c.text.size() - 40, c.text.size() - 1}) {
      temp_dir dir;
      const std::string cut = c.text.substr(0, length);
      dir.write(c.input, cut);
      process_options in_dir;
      in_dir.cwd = dir.path;
      const process_result r = run_process({program_path(c.program), "cut"}, in_dir);
      const text_outcome expected = c.read(cut);
      const std::string where = std::string(c.program) + ", " + std::to_string(length);
      EXPECT_EQ(dir.read(c.input), cut) << where;
      if (expected.status == STOPPED_NORMALLY) {
        EXPECT_EQ(r.status, 0) << where << r.err;
        EXPECT_TRUE(dir.exists("CUT.ZM")) << where;
      } else {
        EXPECT_EQ(r.status, expected.status) << where;
        EXPECT_NE(r.err.find(expected.line), std::string::npos) << where << r.err;
        EXPECT_EQ(dir.entries(), std::vector<std::string>{c.input}) << where;
      }
    }
  }
}

}  // namespace
