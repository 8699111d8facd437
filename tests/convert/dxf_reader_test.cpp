#include <gtest/gtest.h>

#include <fcntl.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <random>

#include "common/console.h"
#include "common/files.h"
#include "convert/dxf_reader.h"
#include "tests/convert/line_ends.h"
#include "tests/support/stop_as_exception.h"
#include "tests/support/temp_dir.h"

using namespace zm::common;
using namespace zm::format;
using namespace zm::convert;
using namespace zm::test_support;

namespace {

using corner_values = std::array<const char*, 3>;

// One 3DFACE entity with the usual group codes; the fourth corner repeats the third when only
// three are given.
std::string dxf_face(std::vector<corner_values> corners, const std::string& layer = "0") {
  if (corners.size() == 3) corners.push_back(corners[2]);
  std::string out = "  0\n3DFACE\n  8\n" + layer + "\n";
  for (int c = 0; c < 4; ++c) {
    for (int k = 0; k < 3; ++k) {
      out += ' ';
      out += std::to_string(10 * (k + 1) + c);
      out += '\n';
      out += corners[c][k];
      out += '\n';
    }
  }
  return out;
}

std::string drawing(const std::string& entities) {
  return "  0\nSECTION\n  2\nENTITIES\n" + entities + "  0\nENDSEC\n  0\nEOF\n";
}

converter_mesh read_text(const std::string& text) {
  console_open(console_mode::capture);
  text_reader in(text);
  converter_mesh mesh;
  mesh.corners_per_face = 4;
  read_drawing(in, mesh);
  return mesh;
}

using face = std::array<std::uint16_t, 4>;

}  // namespace

TEST(DxfReader, ReadsPairsWithAlignedCodesAndEveryLineEnd) {
  text_reader in(std::string_view("  10\r\n1.5\r\n 20 \n-2\r  0\r\n\r\n\n 0\nEOF"));
  dxf_pair pair;
  const std::pair<int, std::string> expected[] = {{10, "1.5"}, {20, "-2"}, {0, ""}, {0, "EOF"}};
  for (const auto& [code, value] : expected) {
    ASSERT_FALSE(in.at_end());
    read_pair(in, pair);
    EXPECT_EQ(pair.code, code);
    EXPECT_EQ(pair.value, value);
  }
  EXPECT_TRUE(in.at_end());
  read_pair(in, pair);  // past the end: code 0, empty value, no error
  EXPECT_EQ(pair.code, 0);
  EXPECT_EQ(pair.value, "");
}

// Group-code tokens: a sign and digits up to a blank or control byte; what is left of the
// line is passed over. 0 is the status for a code read.
TEST(DxfReader, GroupCodeTokens) {
  stops_as_exception stops;
  struct code_case {
    const char* line;
    int status;
    int code;
  };
  const code_case cases[] = {{"10", 0, 10},
                             {"  62", 0, 62},
                             {"+10", 0, 10},
                             {"-5", 0, -5},
                             {"007 x", 0, 7},
                             {"\t 30\t", 0, 30},
                             {"32767", 0, 32767},
                             {"-32768", 0, -32768},
                             {"-0", 0, 0},

                             {"32768", 201, 0},
                             {"-32769", 201, 0},
                             {"99999999999999999999", 201, 0},
                             {"+", 106, 0},
                             {"-", 106, 0},
                             {"+-1", 106, 0},
                             {"1-", 106, 0},
                             {"1O", 106, 0},
                             {"1.0", 106, 0},
                             {"0x10", 106, 0},
                             {"\x80"
                              "1",
                              106, 0}};
  for (const code_case& c : cases) {
    const std::string text = std::string("\n") + c.line + "\nVALUE\n";
    text_reader in(text);
    dxf_pair pair;
    int status = 0;
    try {
      read_pair(in, pair);
    } catch (const program_stopped& stop) {
      status = stop.status;
    }
    EXPECT_EQ(status, c.status) << '"' << c.line << '"';
    if (status == 0) {
      EXPECT_EQ(pair.code, c.code) << c.line;
      EXPECT_EQ(pair.value, "VALUE") << c.line;
      EXPECT_EQ(pair.code_line, 2) << c.line;
    }
  }
}

namespace {

// The pairs of a text as read_pair gives them, to the end and one past it, then the status
// and line of an error that stopped the reading.
std::string pair_trace(text_reader& in) {
  stops_as_exception stops;
  std::string trace;
  dxf_pair pair;
  try {
    for (bool past = false; !past;) {
      past = in.at_end();
      read_pair(in, pair);
      trace += std::to_string(pair.code) + " [" + std::string(pair.value) + "] " +
               std::to_string(pair.code_line) + " " + std::to_string(pair.lines_passed) + "\n";
    }
  } catch (const program_stopped& stop) {
    trace += "stop " + std::to_string(stop.status) + " " + stop.line;
  }
  return trace;
}

}  // namespace

// A pair read in place from the buffer reads as line by line: random texts of odd code lines,
// blank lines, long values, every line end and cuts at any byte, from memory (mostly in place)
// and from a file through buffers of 1 byte (never in place) and of each size from 32 to 80
// (refilled at every place of a pair).
TEST(DxfReader, PairsReadInPlaceMatchLineByLine) {
  const std::string codes[] = {"  0",  " 10",   "10",      "999",        "1000",
                               "  62", "\t8",   " +5",     "-1",         "007 x",
                               " 10 ", "0\x01", "0000010", "        20", "\x80"};
  const std::string blanks[] = {"", "   ", "\t"};
  // 26 characters: after a code of 3 and CR LF, a CR as the 32nd byte.
  const std::string values[] = {"",
                                "3DFACE",
                                "-300.250000",
                                "1.5",
                                " 10",
                                "  0",
                                std::string(26, 'v'),
                                "x y",
                                std::string(40, 'w'),
                                "\x1a"};
  const std::string ends[] = {"\r\n", "\n", "\r"};
  auto pick = [](std::mt19937& random, const auto& table) {
    return table[random() % std::size(table)];
  };
  std::mt19937 random(5);
  temp_dir dir;
  for (int round = 0; round < 300; ++round) {
    std::string text;
    for (int pair = random() % 16; pair > 0; --pair) {
      if (random() % 4 == 0) text += pick(random, blanks) + pick(random, ends);
      text += pick(random, codes) + pick(random, ends) + pick(random, values) + pick(random, ends);
    }
    if (random() % 3 == 0) text.resize(random() % (text.size() + 1));
    text_reader memory(text);
    const std::string reference = pair_trace(memory);
    dir.write("d.dxf", text);
    for (std::size_t buffer = 1; buffer <= 80; buffer += buffer == 1 ? 31 : 1) {
      input_file file(open(dir.file("d.dxf").c_str(), O_RDONLY));
      ASSERT_TRUE(file.is_open());
      text_reader in(file, buffer, error_site{0, 0});
      EXPECT_EQ(pair_trace(in), reference) << "buffer " << buffer << " round " << round;
    }
  }
}

TEST(DxfReader, NumberSyntax) {
  const std::pair<const char*, float> good[] = {
      {"1", 1.0f},          {"1.000", 1.0f},    {"+1.5", 1.5f},        {"-0.25", -0.25f},
      {"   7", 7.0f},       {".5", 0.5f},       {"5.", 5.0f},          {"1e3", 1000.0f},
      {"-1.5E-2", -0.015f}, {"2e+1", 20.0f},    {"0.1", 0.1f},         {"16777217", 16777216.0f},
      {"1e-60", 0.0f},      {"1e60", INFINITY}, {"-1e400", -INFINITY}, {"1e-400", 0.0f}};
  for (auto [text, expected] : good) {
    float value = 12345;
    EXPECT_TRUE(parse_dxf_number(text, value)) << text;
    EXPECT_EQ(value, expected) << text;
  }
  float minus_zero = 1;
  ASSERT_TRUE(parse_dxf_number("-0.0", minus_zero));
  EXPECT_TRUE(std::signbit(minus_zero));

  const char* const bad[] = {"",    " ",    "1.0 ", "\t1.0", "1.0\t", "+",    "-",
                             ".",   "1e",   "1e+",  "e5",    "1.2.3", "--1",  "+-1",
                             "1,5", "0x10", "nan",  "inf",   "1 2",   "1e5x", "1d3"};
  for (const char* text : bad) {
    float value = 12345;
    EXPECT_FALSE(parse_dxf_number(text, value)) << '"' << text << '"';
    EXPECT_EQ(value, 12345);
  }
}

// Numbers of 8 to 16 characters are read a word at a time, others digit by digit. Every
// placement of sign, point and a stray byte in numbers of 6 to 18 characters, with 14 to 17
// digits among them, against strtod under the same grammar.
TEST(DxfReader, NumbersReadAWordAtATimeMatchStrtod) {
  std::mt19937 random(11);
  const char strays[] = {'.', '-', '+', ' ', '/', ':', 'x', '\0', '\x80', '\xB0'};
  int accepted = 0, refused = 0;
  for (std::size_t size = 6; size <= 18; ++size) {
    for (std::size_t point = 0; point <= size; ++point) {  // size: no point
      for (const char* sign : {"", "-", "+"}) {
        for (std::size_t stray = 0; stray <= size; ++stray) {  // size: none
          std::string text = sign;
          while (text.size() < size) text += static_cast<char>('0' + random() % 10);
          if (point < size) text[point] = '.';
          if (stray < size) text[stray] = strays[random() % std::size(strays)];
          // Blanks lead, then a sign.
          std::string rest = text.substr(std::min(text.find_first_not_of(' '), text.size()));
          if (!rest.empty() && (rest[0] == '-' || rest[0] == '+')) rest.erase(0, 1);
          const bool valid = rest.find_first_not_of("0123456789.") == std::string::npos &&
                             rest.find('.') == rest.rfind('.') &&
                             rest.find_first_of("0123456789") != std::string::npos;
          float value = 99;
          ASSERT_EQ(parse_dxf_number(text, value), valid) << '"' << text << '"';
          if (!valid) {
            ++refused;
            continue;
          }
          ++accepted;
          const float expected = static_cast<float>(std::strtod(text.c_str(), nullptr));
          std::uint32_t got, want;
          std::memcpy(&got, &value, 4), std::memcpy(&want, &expected, 4);
          ASSERT_EQ(got, want) << '"' << text << '"';
        }
      }
    }
  }
  EXPECT_GT(accepted, 500);
  EXPECT_GT(refused, 500);
}

TEST(DxfReader, MergesCornersThatAreEqualAs32BitFloats) {
  converter_mesh mesh = read_text(
      drawing(dxf_face({{"0", "0", "0"}, {"1.0", "0", "0"}, {"1.0", "1", "0"}}) +
              dxf_face({{"0.0", "-0", "0"}, {"1.000", "1", "0.000"}, {"0", "1", "-0.0"}}) +
              // 16777217 rounds to the float 16777216; 16777218 is a float of its own.
              dxf_face({{"16777216", "0", "0"}, {"16777217", "0", "0"}, {"16777218", "0", "0"}})));
  ASSERT_EQ(mesh.mesh_vertices.size(), 6u);
  EXPECT_EQ(mesh.mesh_vertices[3], (float_triple{0, 1, 0}));
  EXPECT_EQ(mesh.mesh_faces, (std::vector<face>{{0, 1, 2, 2}, {0, 2, 3, 3}, {4, 4, 5, 5}}));
}

// Corners equal in two coordinates are apart when the third differs: z, then y, then x. Each
// column is long enough that its corners meet in the index's probes, not only in their hashes.
TEST(DxfReader, CornersThatDifferInOneCoordinateStayApart) {
  constexpr int COLUMN = 600;
  std::string entities;
  std::vector<float_triple> expected;
  for (int axis : {2, 1, 0}) {
    for (int k = 0; k < COLUMN; k += 4) {
      std::array<std::array<std::string, 3>, 4> text;
      std::vector<corner_values> corners;
      for (int c = 0; c < 4; ++c) {
        float_triple v{5, 6, 7};
        v[axis] = static_cast<float>(1000 + k + c);
        expected.push_back(v);
        for (int i = 0; i < 3; ++i) text[c][i] = std::to_string(static_cast<int>(v[i]));
        corners.push_back({text[c][0].c_str(), text[c][1].c_str(), text[c][2].c_str()});
      }
      entities += dxf_face(corners);
    }
  }
  converter_mesh mesh = read_text(drawing(entities));
  EXPECT_EQ(mesh.mesh_vertices, expected);
  ASSERT_EQ(mesh.mesh_faces.size(), 3u * COLUMN / 4);
  EXPECT_EQ(mesh.mesh_faces.back(),
            (face{3 * COLUMN - 4, 3 * COLUMN - 3, 3 * COLUMN - 2, 3 * COLUMN - 1}));
}

// A value line is cut to its first 255 characters: what follows the cut is not seen, neither as
// part of the value nor as the next line.
TEST(DxfReader, AValueLineIsCutToIts255FirstCharacters) {
  stops_as_exception stops;
  const std::string long_line = std::string(254, 'A') + "BC";
  const std::string text = " 1\n" + long_line + "\n 2\nnext\n";
  text_reader in(text);
  dxf_pair pair;
  read_pair(in, pair);
  EXPECT_EQ(pair.value, long_line.substr(0, 255));
  read_pair(in, pair);
  EXPECT_EQ(pair.code, 2);
  EXPECT_EQ(pair.value, "next");

  // Coordinates: 255 characters that read as a number, then digits or a byte that would not.
  const std::string blanks(250, ' ');
  const std::string x = blanks + "12345" + "6789", y = blanks + "  1.5" + "x",
                    z = blanks + "-0.25" + "e9";
  converter_mesh mesh;
  ASSERT_NO_THROW(mesh = read_text(drawing(dxf_face(
                      {{x.c_str(), y.c_str(), z.c_str()}, {"1", "0", "0"}, {"1", "1", "0"}}))));
  ASSERT_EQ(mesh.mesh_vertices.size(), 3u);
  EXPECT_EQ(mesh.mesh_vertices[0], (float_triple{12345, 1.5f, -0.25f}));
  EXPECT_EQ(mesh.mesh_faces, (std::vector<face>{{0, 1, 2, 2}}));
}

TEST(DxfReader, OnlyAValueLineOfExactly3DFACEStartsAFace) {
  const std::string corners =
      " 10\n1\n 20\n2\n 30\n3\n 11\n4\n 21\n5\n 31\n6\n"
      " 12\n7\n 22\n8\n 32\n9\n 13\n7\n 23\n8\n 33\n9\n";
  struct start_case {
    std::string header;
    std::size_t faces;
  };
  const start_case cases[] = {
      {"  0\n3DFACE\n", 1},
      {"  0\n3dface\n", 0},
      {"  0\n3DFACE \n", 0},
      {"  0\n 3DFACE\n", 0},
      {"  2\n3DFACE\n", 1},             // a block named 3DFACE
      {"  0\nLINE\n  8\n3DFACE\n", 1},  // a layer named 3DFACE
      {"  0\n3DFACE\r\n", 1},
  };
  for (const start_case& c : cases) {
    converter_mesh mesh = read_text(c.header + corners + "  0\nEOF\n");
    ASSERT_EQ(mesh.mesh_faces.size(), c.faces) << c.header;
    if (c.faces == 1) {
      EXPECT_EQ(mesh.mesh_faces[0], (face{0, 1, 2, 2})) << c.header;
    }
  }
}

TEST(DxfReader, TakesTheNextTwelveCoordinateValuesWhateverTheirCodes) {
  // Other groups between the corners are passed over; codes 10 to 59 are taken by position.
  converter_mesh mesh = read_text(
      "0\n3DFACE\n8\n0\n62\n1\n10\n1\n9\nX\n20\n2\n59\n3\n70\n15\n"
      "40\n4\n50\n5\n 9\n6\n 60\n99\n11\n6\n12\n7\n22\n8\n32\n9\n13\n10\n23\n11\n33\n12\n"
      "0\nEOF\n");
  ASSERT_EQ(mesh.mesh_vertices.size(), 4u);
  EXPECT_EQ(mesh.mesh_vertices[0], (float_triple{1, 2, 3}));
  EXPECT_EQ(mesh.mesh_vertices[1], (float_triple{4, 5, 6}));
  EXPECT_EQ(mesh.mesh_vertices[3], (float_triple{10, 11, 12}));
}

TEST(DxfReader, AFaceCutOffByTheEndIsDroppedButItsCornersStay) {
  std::string full = dxf_face({{"0", "0", "0"}, {"1", "0", "0"}, {"1", "1", "0"}, {"0", "1", "0"}});
  // Two corners and the x of the third read, then the end.
  std::string cut = full.substr(0, full.find(" 22\n"));
  converter_mesh mesh =
      read_text(drawing(dxf_face({{"0", "0", "0"}, {"2", "0", "0"}, {"2", "2", "0"}})) + cut);
  EXPECT_EQ(mesh.mesh_faces, (std::vector<face>{{0, 1, 2, 2}}));
  ASSERT_EQ(mesh.mesh_vertices.size(), 4u);  // (1,0,0) is new and stays unused
  EXPECT_EQ(mesh.mesh_vertices[3], (float_triple{1, 0, 0}));

  // The last pair of the text ends the reading too, even when it completes the face.
  std::string bare = dxf_face({{"0", "0", "0"}, {"1", "0", "0"}, {"1", "1", "0"}});
  EXPECT_TRUE(read_text(bare).mesh_faces.empty());
  EXPECT_EQ(read_text(bare + "0\nEOF\n").mesh_faces.size(), 1u);
}

TEST(DxfReader, ShowsOneProgressCharacterPerFaceAndOneForTheEnd) {
  converter_mesh empty = read_text("0\nSECTION\n0\nEOF\n");
  EXPECT_TRUE(empty.mesh_vertices.empty());
  EXPECT_EQ(console_rows(), std::vector<std::string>{"/"});
  EXPECT_TRUE(read_text("").mesh_faces.empty());

  std::string faces;
  for (int i = 0; i < 33; ++i) {
    std::string x = std::to_string(i);
    faces += dxf_face({{x.c_str(), "0", "0"}, {x.c_str(), "1", "0"}, {x.c_str(), "1", "1"}});
  }
  EXPECT_EQ(read_text(drawing(faces)).mesh_faces.size(), 33u);
  std::vector<std::string> expected;
  for (int i = 0; i < 34; ++i) expected.push_back(std::string(1, PROGRESS_CHARS[i % 32]));
  EXPECT_EQ(console_rows(), expected);
  EXPECT_EQ(PROGRESS_CHARS.size(), 32u);
  EXPECT_EQ(PROGRESS_CHARS.substr(14, 4), "||\\\\");
}

TEST(DxfReader, LineEndsAndCtrlZGiveTheSameMesh) {
  std::string lf = drawing(dxf_face({{"0", "0", "0"}, {"10", "0", "0"}, {"0", "10", "0"}}) +
                           dxf_face({{"0", "0", "0"}, {"0", "10", "0"}, {"0", "0", "10"}}));
  converter_mesh reference = read_text(lf);
  ASSERT_EQ(reference.mesh_faces.size(), 2u);
  for (const std::string& text :
       {with_line_ends(lf, "\r\n"), with_line_ends(lf, "\r"), lf + "\x1a" + "garbage"}) {
    converter_mesh mesh = read_text(text);
    EXPECT_EQ(mesh.mesh_vertices, reference.mesh_vertices);
    EXPECT_EQ(mesh.mesh_faces, reference.mesh_faces);
  }
}

// Read from a file, a value line may end at the last byte of the buffer, so that the next read
// refills it: every buffer size up to a few pairs puts some line end there.
TEST(DxfReader, AFileThroughSmallBuffersGivesTheSameMesh) {
  std::string text;
  for (int i = 0; i < 12; ++i) {
    std::string x = std::to_string(i * 37 % 11) + ".25", y = std::to_string(i / 3);
    text +=
        dxf_face({{x.c_str(), y.c_str(), "0"}, {"-1.5", x.c_str(), "2e1"}, {"3", "4", x.c_str()}});
  }
  for (const std::string& drawn : {drawing(text), with_line_ends(drawing(text), "\r\n"), text}) {
    const converter_mesh reference = read_text(drawn);
    temp_dir dir;
    dir.write("d.dxf", drawn);
    for (std::size_t buffer = 1; buffer <= 48; ++buffer) {
      input_file file(open(dir.file("d.dxf").c_str(), O_RDONLY));
      ASSERT_TRUE(file.is_open());
      text_reader in(file, buffer, error_site{0, 0});
      converter_mesh mesh;
      mesh.corners_per_face = 4;
      read_drawing(in, mesh);
      EXPECT_EQ(mesh.mesh_vertices, reference.mesh_vertices) << "buffer " << buffer;
      EXPECT_EQ(mesh.mesh_faces, reference.mesh_faces) << "buffer " << buffer;
    }
  }
}
