// Models of other formats recognised by their first bytes, whatever the file is named.

#include "format/file_kind.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "format/zm.h"

using namespace zm::format;

namespace {

// The range runs to the string's own length, so zero bytes inside the text are copied like the
// others.
std::vector<unsigned char> bytes_of(const std::string& text) { return {text.begin(), text.end()}; }

// Lays out a binary STL: an 80-byte header, a 4-byte triangle count and 50 bytes for each
// triangle. Twelve triangles give 80 + 4 + 600 = 684 bytes. The header starts with solid as a text
// STL does, so it is the length agreeing with the count that marks the file as binary.
std::string binary_stl(std::uint32_t triangles) {
  std::string file = "solid exported by a tool that writes a text header anyway";
  file.resize(80, ' ');
  // The count goes in lowest byte first, whatever the byte order of the machine: 12 becomes 0C 00
  // 00 00.
  for (int i = 0; i < 4; ++i) file += static_cast<char>((triangles >> (8 * i)) & 0xFF);
  file += std::string(50 * triangles, '\0');
  return file;
}

TEST(FileKind, EachKindByItsFirstBytes) {
  struct kind_case {
    const char* name;
    std::string bytes;
    model_kind kind;
  };
  // The GLB and PNG entries pass a length because a string made from a bare literal ends at its
  // first zero byte. The GLB is 12 + 52 = 64 bytes, which is the 0x40 its header announces.
  const kind_case cases[] = {
      {"DXF", "  0\r\nSECTION\r\n  2\r\nENTITIES\r\n  0\r\n3DFACE\r\n", model_kind::dxf},
      {"DXF with a comment", "999\nmade by hand\n  0\nSECTION\n", model_kind::dxf},
      {"3D Studio ASCII",
       "Ambient light color: Red=0.3 Green=0.3 Blue=0.3\r\n\r\nNamed object: "
       "\"Torus\"\r\nTri-mesh, Vertices: 8     Faces: 12\r\n",
       model_kind::asc},
      {"OBJ", "# a cube\nmtllib cube.mtl\no Cube\nv 1.0 1.0 -1.0\nv 1.0 -1.0 -1.0\n",
       model_kind::obj},
      {"OBJ, vertices first", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n", model_kind::obj},
      {"text STL", "solid cube\n  facet normal 0 0 1\n    outer loop\n", model_kind::stl_text},
      {"binary STL, header starting with solid", binary_stl(12), model_kind::stl_binary},
      {"PLY", "ply\nformat binary_little_endian 1.0\nelement vertex 8\n", model_kind::ply},
      {"OFF", "OFF\n8 6 12\n0 0 0\n", model_kind::off},
      {"COFF", "COFF\n# coloured\n3 1 0\n", model_kind::off},
      {"glTF", "{\n  \"asset\": {\"version\": \"2.0\"},\n  \"meshes\": []\n}\n", model_kind::gltf},
      {"GLB", std::string("glTF\x02\0\0\0\x40\0\0\0", 12) + std::string(52, '\0'), model_kind::glb},
      {"PNG", std::string("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16), model_kind::png},
      {"GIF", "GIF89a\x01\0\x01\0", model_kind::gif},
      {"JPEG", "\xFF\xD8\xFF\xE0\0\x10JFIF", model_kind::jpeg},
      // Near misses stay unknown.
      {"PNG without its line ends", "\x89PNG\n\x1A\n", model_kind::none},
      {"text", "Dear user, this is a letter.\n", model_kind::none},
      {"binary STL of the wrong length", binary_stl(12) + "x", model_kind::none},
      {"JSON of another kind", "{\"name\": \"settings\"}\n", model_kind::none},
      {"empty", "", model_kind::none},
  };
  for (const kind_case& c : cases) {
    const std::vector<unsigned char> bytes = bytes_of(c.bytes);
    // The size is passed twice because the buffer holds the whole model. A binary STL is judged by
    // its full length: one byte more than 684 makes it unknown.
    EXPECT_EQ(model_kind_of(bytes.data(), bytes.size(), bytes.size()), c.kind) << c.name;
  }
}

// Two wordings are pinned, one for a program that wanted a ZM object and one for a converter. An
// unknown kind gives an empty line, and a picture gets the same sentence from both because no
// converter is named for it.
TEST(FileKind, TheLineNamesTheKindAndTheWayIn) {
  EXPECT_EQ(other_kind_line(model_kind::obj, "MODELS/TORUS.OBJ"),
            "MODELS/TORUS.OBJ is an OBJ model, not a ZM object: convert it with zmimport");
  EXPECT_EQ(other_kind_line(model_kind::dxf, "A.ZM"),
            "A.ZM is a DXF drawing, not a ZM object: convert it with FACECONV");
  EXPECT_EQ(other_kind_line(model_kind::asc, "A.ZM"),
            "A.ZM is a 3D Studio ASCII scene, not a ZM object: convert it with TRICONV");
  EXPECT_EQ(other_kind_line(model_kind::none, "A.ZM"), "");
  EXPECT_EQ(other_kind_line(model_kind::png, "X.PNG"), "X.PNG is a PNG picture, not a model");
  // A converter expects no ZM object.
  EXPECT_EQ(model_kind_line(model_kind::dxf, "MODELS/TORUS.DXF"),
            "MODELS/TORUS.DXF is a DXF drawing: convert it with FACECONV");
  EXPECT_EQ(model_kind_line(model_kind::jpeg, "A.JPG"), "A.JPG is a JPEG picture, not a model");
  EXPECT_EQ(model_kind_line(model_kind::none, "A"), "");
}

// A whole ZM object is never taken for another kind, even when its bytes could start one.
TEST(FileKind, AWholeZmObjectIsAZmObject) {
  // Blanks are how a text model such as a DXF may begin, so these coordinates look like text while
  // the layout is still a sound object.
  zm_object object;
  object.flags = FLAG_VERTICES;
  object.vertices = {{0x2020, 0x2020, 0x2020}};  // six blanks
  const std::vector<unsigned char> bytes = write_zm_object(object);
  EXPECT_TRUE(holds_whole_zm_object(bytes));
  EXPECT_EQ(not_a_zm_object_line(bytes, "A.ZM"), "");
  // Whole means that the object ends exactly where the bytes end, so a single trailing byte is
  // enough to lose it.
  std::vector<unsigned char> longer = bytes;
  longer.push_back(0);
  EXPECT_FALSE(holds_whole_zm_object(longer));
}

}  // namespace
