/*
 * Checks which model files are refused because their header declares more vertices, faces or
 * triangles than the bytes can hold. Small builders make PLY and binary STL contents, and one
 * table pairs each content with the exact message expected. Every case goes through
 * model_text_kind_of first, and the kind it finds is handed to declared_counts_problem together
 * with the bytes and their size.
 */
#include <gtest/gtest.h>

#include <string>

#include "tools/zmimport/declared_counts.h"

using namespace zm::tools::zmimport;

namespace {

// Has no end_header of its own: ply() closes the header after it.
const std::string PLY_FACES = "element face 1\nproperty list uchar int vertex_indices\n";

// vertices is text, not a number, so that a case can declare 99999999999999999999, which no 64-bit
// integer holds. rest lands between the vertex properties and end_header, where further elements
// belong.
std::string ply(const std::string& format, const std::string& vertices, const std::string& rest) {
  return "ply\nformat " + format + " 1.0\ncomment made here\nelement vertex " + vertices +
         "\nproperty float x\nproperty float y\nproperty float z\n" + rest + "end_header\n";
}

// size must be at least 84, as the count goes into bytes 80 to 83, lowest byte first: 4000000000
// is 0xEE6B2800, stored as 00 28 6B EE. size does not follow from count, so the two can be made to
// disagree.
std::string binary_stl(unsigned count, std::size_t size) {
  std::string bytes(size, '\0');
  for (int i = 0; i < 4; ++i) bytes[80 + i] = static_cast<char>(count >> (8 * i) & 0xFF);
  return bytes;
}

}  // namespace

TEST(DeclaredCounts, HoldsHeadersToTheBytesTheFileHas) {
  const std::string triangle = "0 0 0\n1 0 0\n0 1 0\n";
  // 49 bytes: a vertex is three floats of 4 bytes, the face a count byte and three 4-byte indices.
  // Cut to 35 bytes, it holds two whole vertices, 35 / 12.
  const std::string binary_body(3 * 12 + 13, '\0');  // three vertices, a face of three
  struct {
    const char* what;
    std::string bytes;
    // The name decides for a binary STL: the same 134 bytes are refused with true and pass with
    // false. A triangle takes 50 bytes after the first 84, so 99 bytes there hold just one.
    bool named_stl;
    std::string problem;  // empty: none
  } cases[] = {
      {"an ASCII PLY that holds its counts", ply("ascii", "3", PLY_FACES) + triangle + "3 0 1 2",
       false, ""},
      {"an ASCII PLY declaring more vertices than it has room for",
       ply("ascii", "2000000000", PLY_FACES) + triangle + "3 0 1 2\n", false,
       "the header declares 2000000000 vertices, but the file holds room for at most 4"},
      {"an ASCII PLY's faces beyond its lines, counted by its lines later",
       ply("ascii", "3", "element face 1000000000\nproperty list uchar int vertex_indices\n") +
           triangle,
       false, ""},
      {"an ASCII PLY's faces before a further element",
       ply("ascii", "3",
           "element face 1000\nproperty list uchar int vertex_indices\nelement edge 0\n"
           "property int vertex1\n") +
           triangle + "3 0 1 2\n",
       false, "the header declares 1000 faces, but the file holds room for at most 4"},
      {"a binary PLY that holds its counts",
       ply("binary_little_endian", "3", PLY_FACES) + binary_body, false, ""},
      {"a binary PLY short of its vertices",
       ply("binary_big_endian", "3", PLY_FACES) + binary_body.substr(0, 35), false,
       "the header declares 3 vertices, but the file holds room for at most 2"},
      {"a binary PLY declaring more than 64 bits count",
       ply("binary_little_endian", "99999999999999999999", PLY_FACES), false,
       "the header declares 18446744073709551615 vertices, but the file holds room for at most 0"},
      {"a PLY header that goes on beyond the bytes", "ply\nformat ascii 1.0\nelement vertex 9999",
       false, ""},
      {"an OFF that holds its counts", "OFF\n# a comment\n3 1 0\n" + triangle + "3 0 1 2\n", false,
       ""},
      {"an OFF declaring more vertices than it has room for",
       "OFF\n2000000000 1 0\n" + triangle + "3 0 1 2\n", false,
       "the header declares 2000000000 vertices, but the file holds room for at most 5"},
      {"a 4OFF's vertices of four coordinates", "4OFF\n3 1 0\n0 0 0 1\n1 0 0 1\n", false,
       "the header declares 3 vertices, but the file holds room for at most 2"},
      {"a binary STL of its size", binary_stl(2, 84 + 100), true, ""},
      {"a binary STL a byte short", binary_stl(2, 84 + 99), true,
       "the header declares 2 triangles, but the file holds room for at most 1"},
      {"a binary STL declaring four billion triangles", binary_stl(4000000000u, 134), true,
       "the header declares 4000000000 triangles, but the file holds room for at most 1"},
      {"the same bytes under another name", binary_stl(4000000000u, 134), false, ""},
      {"an ASCII STL", "solid x\nfacet normal 0 0 1\n", true, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto problem = declared_counts_problem(model_text_kind_of(c.bytes, c.bytes.size()), c.named_stl,
                                           c.bytes, c.bytes.size());
    // No problem at all compares equal to the empty text in the table.
    EXPECT_EQ(problem.value_or(""), c.problem);
  }
}
