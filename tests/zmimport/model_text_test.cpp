/*
 * Checks the work done on the text of a model: telling its kind from the first bytes, tidying OFF
 * and STL text, lowering a declared face count to the face lines present, and finding or removing
 * colours. Each test runs a table of small texts against exact results. The functions that lower
 * counts or drop colours change their text in place, so the loops work on a copy or read what they
 * need before the call.
 */
#include <gtest/gtest.h>

#include <string>

#include "tools/zmimport/model_text.h"

using namespace zm::tools::zmimport;

TEST(ModelText, KnowsTheKindsByTheirFirstBytes) {
  // Starts with solid and yet is binary: the count at byte 80 agrees with the size, so the word
  // alone must not make it an ASCII STL.
  std::string binary_stl(84 + 50, '\0');
  binary_stl.replace(0, 9, "solid bin");
  binary_stl[80] = 1;  // one triangle: 84 + 50 bytes
  struct {
    std::string bytes;
    model_text_kind kind;
  } cases[] = {
      {"OFF\n3 1 0\n", model_text_kind::off},
      {"# made by hand\nCOFF\n", model_text_kind::off},
      {"nOFF 3\n", model_text_kind::off},
      {"OFFSET 1\n", model_text_kind::as_is},
      {"solid x\nfacet normal 0 0 1\n", model_text_kind::ascii_stl},
      {"  SOLID X\nFACET NORMAL 0 0 1\n", model_text_kind::ascii_stl},
      {binary_stl, model_text_kind::as_is},
      {"ply\nformat ascii 1.0\n", model_text_kind::ply},
      {"v 0 0 0\n", model_text_kind::as_is},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bytes.substr(0, 12));
    EXPECT_EQ(model_text_kind_of(c.bytes, c.bytes.size()), c.kind);
  }
}

// The OFF text loses its comments, blank lines and carriage returns and gains a final newline; the
// STL text goes to lower case throughout, the exponent in 1E0 included.
TEST(ModelText, PreparesOffAndStlTextsForTheImporter) {
  struct {
    model_text_kind kind;
    std::string text, prepared;
  } cases[] = {
      {model_text_kind::off,
       "OFF # cube\r\n3 1 0\r\n# the corners\r\n0 0 0\r\n\r\n1 0 0  # x\r\n0 1 0\r\n   \r\n3 0 1 2",
       "OFF\n3 1 0\n0 0 0\n1 0 0\n0 1 0\n3 0 1 2\n"},
      {model_text_kind::ascii_stl, "SOLID T\nFACET NORMAL 0 0 1E0\nENDSOLID T\n",
       "solid t\nfacet normal 0 0 1e0\nendsolid t\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(prepared_model_text(c.kind, c.text), c.prepared);
}

TEST(ModelText, DeclaredFaceCountsAndAShortFaceList) {
  struct {
    model_text_kind kind;
    std::string text;
    // Empty where the PLY header has no face element, which is not the same as a count of 0.
    std::optional<std::size_t> declared;
    std::string limited;  // the OFF text once its count fits its face lines
  } cases[] = {
      {model_text_kind::off, "OFF\n3 2 0\n0 0 0\n1 0 0\n0 1 0\n3 0 1 2\n", 2,
       "OFF\n3 1 0\n0 0 0\n1 0 0\n0 1 0\n3 0 1 2\n"},
      {model_text_kind::off, "OFF 3 1 0\n0 0 0\n1 0 0\n0 1 0\n3 0 1 2\n", 1,
       "OFF 3 1 0\n0 0 0\n1 0 0\n0 1 0\n3 0 1 2\n"},
      {model_text_kind::off, "nOFF\n3\n4 7 0\n", 7, "nOFF\n3\n4 0 0\n"},
      {model_text_kind::ply,
       "ply\nformat ascii 1.0\nelement vertex 3\nproperty float x\nelement face 12\n"
       "property list uchar int vertex_indices\nend_header\n",
       12, ""},
      {model_text_kind::ply, "ply\nformat ascii 1.0\nelement vertex 3\nend_header\n", {}, ""},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.text);
    // Read before the text is rewritten: in the first case the count is 2 here, and 1 once
    // limit_off_faces_to_lines has found a single face line.
    EXPECT_EQ(declared_face_count(c.kind, c.text), c.declared);
    if (c.kind != model_text_kind::off) continue;
    limit_off_faces_to_lines(c.text);
    EXPECT_EQ(c.text, c.limited);
  }
}

TEST(ModelText, AnAsciiPlyWithFewerFaceLinesThanItDeclares) {
  const std::string header_start =
      "ply\nformat ascii 1.0\nelement vertex 3\nproperty float x\nproperty float y\n"
      "property float z\n";
  // Opens with end_header so that a case can put its elements in front. Of the four lines after it
  // three are vertices, which leaves one face line: element face 4 becomes element face 1.
  const std::string body = "end_header\n0 0 0\n1 0 0\n0 1 0\n3 0 1 2\n";
  struct {
    std::string text;
    bool changed;
    std::string limited;
  } cases[] = {
      {header_start + "element face 4\nproperty list uchar int vertex_indices\n" + body, true,
       header_start + "element face 1\nproperty list uchar int vertex_indices\n" + body},
      {header_start + "element face 1\nproperty list uchar int vertex_indices\n" + body, false, ""},
      {"ply\nformat binary_little_endian 1.0\nelement vertex 3\nelement face 4\nend_header\n",
       false, ""},
      {header_start + "element face 4\nelement edge 1\n" + body, false, ""},  // other elements
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.text);
    // c.text stays as it was, to compare with where nothing may change.
    std::string text = c.text;
    EXPECT_EQ(limit_ascii_ply_faces_to_lines(text), c.changed);
    EXPECT_EQ(text, c.changed ? c.limited : c.text);
  }
}

// The prefix tells where the colour stands: after the point in COFF, after the normal in NCOFF,
// before the texture coordinates in STCOFF; the C leaves the keyword with it. A face's first
// number says how many indices follow, so 3 0 1 1 holds no colour, while 2 0 1 0.9 0 0 is cut to 2
// 0 1.
TEST(ModelText, TakesTheColoursOutOfAnOffText) {
  struct {
    std::string text, kept;
    bool vertices, faces;
  } cases[] = {
      {"COFF\n2 1 0\n0 0 0 255 0 0\n1 0 0 0.5 0.5 1 1\n3 0 1 1\n",
       "OFF\n2 1 0\n0 0 0\n1 0 0\n3 0 1 1\n", true, false},
      // Normals stay; a face's colour after its indices goes, a vertex's colour map index too.
      {"NCOFF 2 2 0\n0 0 0 0 0 1 7\n1 0 0 0 0 1 7\n2 0 1 0.9 0 0\n2 1 0\n",
       "NOFF 2 2 0\n0 0 0 0 0 1\n1 0 0 0 0 1\n2 0 1\n2 1 0\n", true, true},
      {"STCOFF\n1 1 0\n0 0 0 1 1 1 0.25 0.75\n1 0 7\n", "STOFF\n1 1 0\n0 0 0 0.25 0.75\n1 0\n",
       true, true},
      {"OFF\n3 1 0\n0 0 0\n1 0 0\n0 1 0\n3 0 1 2\n", "OFF\n3 1 0\n0 0 0\n1 0 0\n0 1 0\n3 0 1 2\n",
       false, false},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.text);
    std::string text = c.text;
    model_colours found = drop_off_colours(text);
    EXPECT_EQ(text, c.kept);
    EXPECT_EQ(found.vertices, c.vertices);
    EXPECT_EQ(found.faces, c.faces);
  }
}

TEST(ModelText, KnowsAPlyHeadersColours) {
  // Ends inside the vertex element, so a property added next is the vertices' until another
  // element line comes. One after end_header counts for neither.
  const std::string start = "ply\nformat ascii 1.0\nelement vertex 3\nproperty float x\n";
  struct {
    std::string header;
    bool vertices, faces;
  } cases[] = {
      {start + "property float red\nelement face 1\nend_header\n", true, false},
      {start + "element face 1\nproperty list uchar int vertex_indices\nproperty uchar "
               "diffuse_blue\nend_header\n",
       false, true},
      {start + "element face 1\nend_header\nproperty uchar red\n", false, false},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.header);
    model_colours found = ply_colours(c.header);
    EXPECT_EQ(found.vertices, c.vertices);
    EXPECT_EQ(found.faces, c.faces);
  }
}
