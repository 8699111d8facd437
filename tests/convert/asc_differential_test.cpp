// TRICONV's line scanning and whole conversions against a plain version written straight
// from the reading rules: std::string_view::find, strtod, one expression per stored float,
// std::nearbyint, and the format library's own writer. Random lines and files, many edge
// cases among them; every float is compared bit for bit. ZM_ASC_ROUNDS runs the random cases
// that many times over, each round with other seeds (a local run takes 100 or more).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>

#include <fcntl.h>

#include "common/console.h"
#include "common/files.h"
#include "common/text.h"
#include "convert/asc_reader.h"
#include "format/zm.h"
#include "tests/support/temp_dir.h"

using namespace zm::common;
using namespace zm::format;
using namespace zm::convert;
using namespace zm::test_support;

namespace {

int rounds() {
  const char* text = std::getenv("ZM_ASC_ROUNDS");
  return text == nullptr ? 1 : std::max(1, std::atoi(text));
}

// --- The plain version --------------------------------------------------------------------

bool plain_number_after(std::string_view key, std::string_view line, float& value) {
  std::size_t at = line.find(key);
  if (at != std::string_view::npos) line.remove_prefix(std::min(at + 1, line.size()));
  std::size_t start = line.find_first_of(NUMBER_CHARS);
  if (start == std::string_view::npos) return false;
  std::string run(line.substr(start, line.find_first_not_of(NUMBER_CHARS, start) - start));
  std::size_t body = run[0] == '+' || run[0] == '-' ? 1 : 0;
  if (run.size() == body || run.find_first_of("+-", body) != std::string::npos ||
      run.find('.') != run.rfind('.'))
    return false;
  if (run.find_first_of("0123456789") == std::string::npos) run += '0';  // "." and "-." are 0
  value = static_cast<float>(std::strtod(run.c_str(), nullptr));
  return true;
}

struct plain_mesh {
  std::vector<float_triple> vertices;
  std::vector<std::array<std::uint16_t, 3>> faces;
};

float plain_number(std::string_view key, const std::string& line) {
  float value = 0;
  EXPECT_TRUE(plain_number_after(key, line, value)) << key << " in " << line;
  return value;
}

// Reads a valid file: every search finds its line and every number converts.
plain_mesh plain_read(const std::string& text) {
  text_reader in(text);
  std::string line;
  auto search = [&](const std::string& part) {
    while (line.find(part) == std::string::npos) {
      if (!in.read_line(line)) {
        ADD_FAILURE() << "no line holds " << part;
        return;
      }
    }
  };
  plain_mesh mesh;
  search("Tri-mesh");
  int vertex_count = static_cast<int>(std::trunc(plain_number("Vertices", line)));
  int face_count = static_cast<int>(std::trunc(plain_number("Faces", line)));
  for (int i = 0; i < vertex_count; ++i) {
    search("Vertex " + std::to_string(i));
    mesh.vertices.push_back(
        {plain_number("X:", line), plain_number("Y:", line), plain_number("Z:", line)});
  }
  for (int i = 0; i < face_count; ++i) {
    search("Face " + std::to_string(i));
    std::array<std::uint16_t, 3> face{};
    const char* keys[] = {"A:", "B:", "C:"};
    for (int k = 0; k < 3; ++k)
      face[k] = static_cast<std::uint16_t>(std::trunc(plain_number(keys[k], line)));
    mesh.faces.push_back(face);
  }
  return mesh;
}

float stored(double value) { return static_cast<float>(value); }

float_triple corner_product(const float_triple& corner, const float_triple& next,
                            const float_triple& previous) {
  float_triple u, w;
  for (int k = 0; k < 3; ++k) {
    u[k] = stored(static_cast<double>(next[k]) - corner[k]);
    w[k] = stored(static_cast<double>(previous[k]) - corner[k]);
  }
  return {stored(static_cast<double>(u[1]) * w[2] - static_cast<double>(u[2]) * w[1]),
          stored(static_cast<double>(u[2]) * w[0] - static_cast<double>(u[0]) * w[2]),
          stored(static_cast<double>(u[0]) * w[1] - static_cast<double>(u[1]) * w[0])};
}

float length(const float_triple& v) {
  return stored(std::sqrt(static_cast<double>(v[0]) * v[0] + static_cast<double>(v[1]) * v[1] +
                          static_cast<double>(v[2]) * v[2]));
}

std::vector<unsigned char> plain_object(const plain_mesh& mesh) {
  zm_object object;
  object.flags = FLAG_VERTICES | FLAG_FACES | FLAG_FACE_NORMALS;
  object.vertices_per_face = 3;
  object.face_count = mesh.faces.size();
  auto rounded = [](const float_triple& v, double scale) {
    zm_triple t;
    for (int k = 0; k < 3; ++k)
      t[k] = static_cast<std::int16_t>(std::nearbyint(static_cast<double>(v[k]) * scale));
    return t;
  };
  for (const float_triple& v : mesh.vertices) object.vertices.push_back(rounded(v, 1.0));
  for (const auto& face : mesh.faces) {
    object.face_indices.insert(object.face_indices.end(), face.begin(), face.end());
    const float_triple &p0 = mesh.vertices[face[0]], &p1 = mesh.vertices[face[1]],
                       &p2 = mesh.vertices[face[2]];
    float_triple n1 = corner_product(p0, p1, p2), n2 = corner_product(p1, p2, p0), n{};
    float l1 = length(n1), l2 = length(n2);
    for (int k = 0; k < 3; ++k) {
      if (l1 != 0 && l2 != 0) {
        float sum = stored(static_cast<double>(stored(static_cast<double>(n1[k]) / l1)) +
                           stored(static_cast<double>(n2[k]) / l2));
        n[k] = stored(static_cast<double>(sum) / 2.0);
      } else if (l1 != 0) {
        n[k] = stored(static_cast<double>(n1[k]) / l1);
      } else if (l2 != 0) {
        n[k] = stored(static_cast<double>(n2[k]) / l2);
      }
    }
    object.face_normals.push_back(rounded(n, 256.0));
  }
  return write_zm_object(object);
}

// --- Generators -----------------------------------------------------------------------------

std::string digits(std::mt19937_64& random, int count) {
  std::string out;
  for (int i = 0; i < count; ++i) out += static_cast<char>('0' + random() % 10);
  return out;
}

// A number as exports write it, or in one of the shapes they seldom do; always valid.
std::string coordinate(std::mt19937_64& random) {
  std::string sign = random() % 3 == 0 ? "-" : random() % 9 == 0 ? "+" : "";
  switch (random() % 9) {
    case 0: return sign + "." + digits(random, 1 + static_cast<int>(random() % 6));
    case 1: return sign + digits(random, 1 + static_cast<int>(random() % 4)) + ".";
    case 2: return sign + digits(random, 1 + static_cast<int>(random() % 4));
    case 3:  // more significant digits than a double holds
      return sign + digits(random, 1 + static_cast<int>(random() % 4)) + "." +
             digits(random, 12 + static_cast<int>(random() % 20));
    case 4: return sign + "00" + digits(random, 3) + "." + digits(random, 3) + "000";
    case 5:  // about the 8 digits on each side and the 15 in all of the fast path
      return sign + std::string(3 + random() % 5, '0') + digits(random, 1 + random() % 4) + "." +
             digits(random, 5 + static_cast<int>(random() % 5));
    default: return sign + std::to_string(random() % 32000) + "." + digits(random, 6);
  }
}

// A line of pieces that stress the scanning: keys, doubled keys, bare colons, signs, points,
// exponents, high bytes, digit runs, sometimes longer than a line may be.
std::string scrambled_line(std::mt19937_64& random) {
  static const char* const pieces[] = {
      "X:",       "Y:",    "Z:",    "A:",       "B:",       "C:",       "AB:",  "CA:",   "XY:",
      ":",        "X",     "Z",     " ",        "   ",      "\t",       "--1",  "1.2.3", "+",
      "-",        ".",     "-.",    "+.5",      "5.",       "1-2",      "e5",   "E-3",   "Vertex ",
      "Vertex 1", "Face ", "Faces", "Vertices", "Tri-mesh", "\x80\xff", "\x1f", "abc",   "=",
  };
  std::string line;
  const int count = static_cast<int>(random() % 24);
  for (int i = 0; i < count; ++i) {
    if (random() % 3 == 0)
      line += digits(random, static_cast<int>(random() % (random() % 8 == 0 ? 40 : 8)));
    else
      line += pieces[random() % std::size(pieces)];
  }
  if (random() % 10 == 0) line += std::string(random() % 300, ' ') + "X:1.5 Z:-2";
  return line;
}

const char* line_end(std::mt19937_64& random) {
  const char* const ends[] = {"\r\n", "\n", "\r"};
  return ends[random() % 3];
}

std::string key_field(std::mt19937_64& random, const std::string& key, const std::string& n) {
  std::string gap = random() % 4 != 0   ? ""  // as exports write it
                    : random() % 5 == 0 ? "\t"
                                        : std::string(1 + random() % 2, ' ');
  return " " + key + gap + n + std::string(1 + random() % (random() % 10 == 0 ? 30 : 4), ' ');
}

// A valid file: vertex and face lines in order, with passed-over lines between, extra
// fields, keys in any order or twice, a missing key where the line's own number then fits,
// lines padded past 255 characters so that a late field is cut off, lines about 64
// characters long, lines that hold another name too ("Vertex 1" in "Vertex 12:", before or in
// place of the vertex's own line, the next vertex or face named in a line, "Face 0" in the last
// vertex line), and a Ctrl-Z at the end.
std::string scene(std::mt19937_64& random, int vertex_count, int face_count) {
  std::string out = "Ambient light color: Red=0.3 Green=0.3 Blue=0.3\r\n";
  out += "Named object: \"Thing\"" + std::string(line_end(random));
  out += "Tri-mesh, Vertices: " + std::to_string(vertex_count) + (random() % 2 ? ".9" : "") +
         "     Faces: " + std::to_string(face_count) + line_end(random);
  out += "Vertex list:\r\n";
  for (int v = 0; v < vertex_count; ++v) {
    std::string fields[3];
    const char* keys[] = {"X:", "Y:", "Z:"};
    for (int k = 0; k < 3; ++k) fields[k] = key_field(random, keys[k], coordinate(random));
    if (random() % 4 == 0) std::swap(fields[random() % 3], fields[random() % 3]);
    std::string line = "Vertex " + std::to_string(v) + ":" + fields[0] + fields[1] + fields[2];
    if (random() % 6 == 0) line += " U:" + coordinate(random) + " V:" + coordinate(random);
    if (random() % 8 == 0) line += " X:" + coordinate(random);  // a key twice: the first counts
    if (random() % 10 == 0) {  // Z: cut off or dropped: the vertex number is taken
      line = "Vertex " + std::to_string(v) + ":" + fields[0] + fields[1];
      if (random() % 2 == 0) line += std::string(MAX_TEXT, ' ') + fields[2];
    }
    if (random() % 30 == 0)  // a line before it that holds the name too: "Vertex 1" in "Vertex 12:"
      out += "Vertex " + std::to_string(v) + std::to_string(random() % 10) + ":  X:1 Y:2 Z:3\r\n";
    if (v + 1 == vertex_count && random() % 4 == 0)
      line += " Face 0";          // A:, B: and C: are then the vertex number
    else if (random() % 30 == 0)  // "Vertex 1" found in "Vertex 12:"
      line.insert(7 + std::to_string(v).size(), 1, static_cast<char>('0' + random() % 10));
    if (random() % 15 == 0) line += " Vertex " + std::to_string(v + 1);
    out += line + line_end(random);
    if (random() % 5 == 0) out += "Mapping: none" + std::string(line_end(random));
  }
  out += "Face list:\r\n";
  for (int f = 0; f < face_count; ++f) {
    std::string index[3];
    for (std::string& i : index) {
      i = std::to_string(random() % static_cast<unsigned>(vertex_count));
      if (random() % 10 == 0) (i += '.') += digits(random, 1 + static_cast<int>(random() % 3));
      if (random() % 15 == 0) i.insert(0, 1, '+');
    }
    std::string line = "Face " + std::to_string(f) + ":   " + key_field(random, "A:", index[0]) +
                       key_field(random, "B:", index[1]) + key_field(random, "C:", index[2]);
    if (random() % 2 == 0) line += "AB:1 BC:1 CA:0";
    if (random() % 10 == 0 && f < vertex_count)  // C: missing: the face number is the index
      line = "Face " + std::to_string(f) + ": A:" + index[0] + " B:" + index[1] + " AB:1";
    if (random() % 15 == 0 && f + 1 < vertex_count) line += " Face " + std::to_string(f + 1);
    out += line + line_end(random);
    if (random() % 2 == 0) out += "Smoothing:  " + std::to_string(random() % 32) + line_end(random);
    if (random() % 9 == 0) out += "Material:\"RED PLASTIC\"" + std::string(line_end(random));
  }
  if (random() % 5 == 0) out += "\032Vertex 0:  X:1 Y:2 Z:3\r\n";  // never read
  return out;
}

void expect_same_bits(float a, float b, const std::string& where) {
  std::uint32_t x, y;
  std::memcpy(&x, &a, 4), std::memcpy(&y, &b, 4);
  EXPECT_EQ(x, y) << where << ": " << a << " vs " << b;
}

}  // namespace

TEST(AscDifferential, NumbersAndSearchesMatchThePlainVersion) {
  std::mt19937_64 random(17);
  const std::string_view keys[] = {"X:",    "Y:", "Z:",       "A:", "C:", "Vertices",
                                   "Faces", "",   "Vertex 1", ":",  "zz"};
  for (int n = 0; n < 20000; ++n) {
    std::string whole = scrambled_line(random);
    for (std::string_view line :
         {std::string_view(whole), std::string_view(whole).substr(0, MAX_TEXT)}) {
      for (std::string_view key : keys) {
        EXPECT_EQ(find_text(line, key), line.find(key)) << key << " in " << line;
        float value = 99, expected = 99;
        bool ok = find_number_after(key, line, value);
        ASSERT_EQ(ok, plain_number_after(key, line, expected)) << key << " in " << line;
        expect_same_bits(value, expected, std::string(key) + " in " + std::string(line));
      }
      auto check_keys = [&](const char(&letters)[4]) {
        float values[3] = {99, 99, 99};
        int converted = find_numbers_after(letters, line, values);
        int expected_converted = 3;
        for (int k = 0; k < 3; ++k) {
          float expected = 99;
          const char key[] = {letters[k], ':'};
          if (expected_converted == 3 &&
              !plain_number_after(std::string_view(key, 2), line, expected))
            expected_converted = k;
          if (k < expected_converted)
            expect_same_bits(values[k], expected, letters + std::string(" in ") + whole);
        }
        EXPECT_EQ(converted, expected_converted) << letters << " in " << line;
      };
      check_keys("XYZ");
      check_keys("ABC");
    }
  }
}

TEST(AscDifferential, NumbersNextToHalfwayPointsRoundTwiceAsThePlainVersionDoes) {
  // Decimal -> nearest double -> nearest float: near the midpoint of two floats a shortcut
  // that rounds once, or rounds a long mantissa before dividing, gives another float.
  std::mt19937_64 random(41);
  for (int n = 0; n < 20000; ++n) {
    const int scale = -static_cast<int>(random() % 34);
    float f = std::ldexp(static_cast<float>(random() % (1u << 24)), scale);
    double half = (static_cast<double>(f) + std::nextafter(f, 1e9f)) / 2;  // exact
    char exact[96];
    std::snprintf(exact, sizeof exact, "%.60f", half);
    std::string run = exact;
    run.erase(run.find_last_not_of('0') + 1);
    switch (random() % 4) {
      case 0: break;                                                             // the tie itself
      case 1: run.resize(std::min(run.size(), 14 + random() % 12)); break;       // just below
      case 2: run += digits(random, 1 + static_cast<int>(random() % 4)); break;  // above
      default: run.back() = static_cast<char>(run.back() - 1); break;            // below
    }
    if (run.back() == '.') run += '5';
    if (random() % 2 == 0) run.insert(0, 1, '-');
    const std::string line = "Vertex 0:  X:" + run + " Y:0";
    float value = 0, expected = 0;
    ASSERT_TRUE(find_number_after("X:", line, value)) << line;
    ASSERT_TRUE(plain_number_after("X:", line, expected)) << line;
    expect_same_bits(value, expected, line);
  }
}

TEST(AscDifferential, NumberRunsAtTheEdgesOfTheFastPathMatchThePlainVersion) {
  // 15 and 16 significant digits, 19 and 20 digits in all (past 19 the mantissa wraps: to 0
  // for 2^64 and for 1 and 64 zeros), leading zeros, more than 22 decimals, lone points and
  // signs, a sign or point inside.
  std::vector<std::string> runs = {"999999999999999",
                                   "1000000000000000",
                                   "99999999999999.9",
                                   "9999999999999999999",
                                   "18446744073709551616",
                                   "18446744073709551617",
                                   "1" + std::string(64, '0'),
                                   "-1" + std::string(64, '0') + ".5",
                                   std::string(18, '0') + "1",
                                   std::string(19, '0') + "1",
                                   "0." + std::string(18, '0') + "1",
                                   "0." + std::string(19, '0') + "1",
                                   std::string(30, '0') + "1.5",
                                   "." + std::string(22, '0') + "1",
                                   "." + std::string(40, '7'),
                                   "0.30000001192092896",
                                   ".",
                                   "-.",
                                   "+.",
                                   "-",
                                   "+",
                                   "0",
                                   "-0",
                                   "-0.0",
                                   "+5",
                                   "5.",
                                   "1.2.3",
                                   "1.2-",
                                   "5+",
                                   "-+1",
                                   "..5",
                                   "00.00"};
  // Random runs of the number characters, digits of every length and now and then a sign
  // or point too many.
  std::mt19937_64 random(53);
  for (int n = 0; n < 20000; ++n) {
    std::string run = random() % 3 == 0 ? "-" : random() % 8 == 0 ? "+" : "";
    auto part = [&] {
      const int count = static_cast<int>(random() % 8 == 0 ? random() % 70 : random() % 12);
      return (random() % 5 == 0 ? std::string(random() % 20, '0') : "") + digits(random, count);
    };
    run += part();
    if (random() % 3 != 0) run += '.' + part();
    if (random() % 30 == 0) run += random() % 2 ? "." : "-";
    runs.push_back(run);
  }
  const char* const after[] = {"", " Y:1", "e5", "\r", ":", "x"};
  for (const std::string& run : runs) {
    const std::string tail = after[random() % std::size(after)];
    const std::string line = "Vertex 0:  X:" + run + tail;
    float value = 99, expected = 99;
    const bool ok = find_number_after("X:", line, value);
    ASSERT_EQ(ok, plain_number_after("X:", line, expected)) << line;
    expect_same_bits(value, expected, line);
    // The same run as each of three keys read in one pass.
    const std::string keys = "Vertex 0:  X:" + run + " Y:" + run + " Z:" + run + tail;
    float values[3] = {99, 99, 99};
    ASSERT_EQ(find_numbers_after("XYZ", keys, values), ok ? 3 : 0) << keys;
    for (int k = 0; k < 3 && ok; ++k) {
      const char key[] = {"XYZ"[k], ':'};
      ASSERT_TRUE(plain_number_after(std::string_view(key, 2), keys, expected)) << keys;
      expect_same_bits(values[k], expected, keys);
    }
  }
}

TEST(AscDifferential, WholeConversionsMatchThePlainVersion) {
  // From memory, and from a file through buffers that end inside lines, at a CR of a CR LF,
  // and too near a line's start for it to be read in place.
  console_open(console_mode::capture);
  temp_dir dir;
  for (int round = 0; round < rounds(); ++round) {
    std::mt19937_64 random(29 + 1000 * round);
    for (int n = 0; n < 40; ++n) {
      const int vertex_count = 1 + static_cast<int>(random() % 300);
      const int face_count = static_cast<int>(random() % 300);
      const std::string text = scene(random, vertex_count, face_count);

      text_reader in(text);
      converter_mesh mesh;
      read_mesh(in, mesh);
      plain_mesh expected = plain_read(text);
      ASSERT_EQ(mesh.mesh_vertices.size(), expected.vertices.size());
      ASSERT_EQ(mesh.mesh_faces.size(), expected.faces.size());
      for (std::size_t v = 0; v < expected.vertices.size(); ++v) {
        for (int k = 0; k < 3; ++k)
          expect_same_bits(mesh.mesh_vertices[v][k], expected.vertices[v][k],
                           "vertex " + std::to_string(v));
      }
      for (std::size_t f = 0; f < expected.faces.size(); ++f) {
        const auto& face = mesh.mesh_faces[f];
        EXPECT_EQ((std::array<std::uint16_t, 3>{face[0], face[1], face[2]}), expected.faces[f]);
      }

      dir.write("s.asc", text);
      for (std::size_t buffer :
           {static_cast<std::size_t>(60 + random() % 150), std::size_t{4096}}) {
        input_file file(open(dir.file("s.asc").c_str(), O_RDONLY));
        ASSERT_TRUE(file.is_open());
        text_reader from_file(file, buffer, error_site{0, 0});
        converter_mesh read;
        read_mesh(from_file, read);
        EXPECT_EQ(read.mesh_vertices, mesh.mesh_vertices) << "file " << n << ", buffer " << buffer;
        EXPECT_EQ(read.mesh_faces, mesh.mesh_faces) << "file " << n << ", buffer " << buffer;
      }
      compute_face_normals(mesh);
      ASSERT_EQ(encode_object_file(mesh), plain_object(expected)) << "file " << n;
    }
  }
}

// A line for name in the common shape or near it, so that some lines leave the shape in each
// way that matters: a digit after the name, a space before its colon, keys out of order or
// with a space or tab, runs that are no number or too long a number, the name's first
// character or another key in the rest.
std::string near_common_line(std::mt19937_64& random, const std::string& name,
                             const char (&letters)[4]) {
  static const char* const runs[] = {"1.2.3",
                                     "--1",
                                     "1-2",
                                     "+",
                                     ".",
                                     "-.5",
                                     "5.",
                                     "1e5",
                                     "+0",
                                     "-0.000000",
                                     "123456789.5",
                                     "1.123456789",
                                     "12345678.1234567",
                                     "1234567.12345678",
                                     "12345678.12345678",
                                     "00000000.00000001",
                                     "7:",
                                     "3.5-"};
  const bool exported = random() % 2 == 0;  // numbers as exports write them
  std::string line = name;
  if (random() % 12 == 0) line += static_cast<char>('0' + random() % 10);
  line += random() % 15 == 0 ? " :" : ":";
  for (int k = 0; k < 3; ++k) {
    line += std::string(random() % 4, ' ');
    if (random() % 25 == 0) line += '\t';
    line += letters[(k + (random() % 25 == 0 ? 1 : 0)) % 3];
    line += ':';
    if (random() % 12 == 0) line += ' ';
    if (exported)
      line += (random() % 2 ? "-" : "") + std::to_string(random() % 1000) + "." + digits(random, 6);
    else
      line += random() % 8 == 0 ? runs[random() % std::size(runs)] : coordinate(random);
  }
  switch (random() % 10) {
    case 0: line += " AB:1 BC:1 CA:0"; break;
    case 1: line += std::string(" ") + name[0]; break;
    case 2: line += " " + scrambled_line(random); break;
    case 3: line += std::string(" ") + letters[random() % 3] + ":5"; break;
    case 4: line += std::string(random() % 40, ' '); break;
    default: break;
  }
  return line;
}

// Calls run(prefix, letters) for the vertex lines' names and keys, then the face lines'.
template <class Run>
void each_kind(Run run) {
  run("Vertex ", "XYZ");
  run("Face ", "ABC");
}

// The line for name read in place, as read_numbered_lines reads one: the place of its end, or 0.
std::size_t read_one(std::string_view text, counted_name name, const char (&letters)[4],
                     line_shape& shape, float (&values)[3]) {
  std::size_t end = 0;
  return read_numbered_lines(text, name, letters, shape, &values, 1, end) == 1 ? end : 0;
}

// The lines of text by the reader's rules, each with the place of its end (or of the text's).
std::vector<std::pair<std::string, std::size_t>> lines_with_ends(const std::string& text) {
  std::vector<std::pair<std::string, std::size_t>> lines;
  std::size_t i = 0;
  while (i < text.size()) {
    std::size_t j = text.find_first_of("\r\n", i);
    if (j == std::string::npos) j = text.size();
    lines.emplace_back(text.substr(i, std::min<std::size_t>(j - i, MAX_TEXT)), j);
    if (j == text.size()) break;
    i = j + 1 + (text[j] == '\r' && j + 1 < text.size() && text[j + 1] == '\n');
  }
  return lines;
}

TEST(AscDifferential, LinesReadInPlaceAreThoseTheSearchAndKeysGive) {
  // Where read_numbered_lines reads a line, it is the first line that holds the name, its
  // numbers are find_numbers_after's, and it does not hold the next name; the names count
  // up across every change in their number of digits.
  const char* const others[] = {"Smoothing:  1",
                                "Material:\"RED PLASTIC\"",
                                "",
                                "Vertex list:",
                                "Face list:",
                                "Mapping: none",
                                "Vertices: 8",
                                "Fa",
                                "Ve"};
  std::mt19937_64 random(61);
  long read_in_place = 0, cases = 0;
  for (int round = 0; round < rounds(); ++round) {
    each_kind([&](const std::string& prefix, const char(&letters)[4]) {
      counted_name name(prefix);
      line_shape shape;
      for (int n = 0; n < 20000; ++n, ++cases) {
        for (long step = random() % (n % 50 == 0 ? 2000 : 3); step > 0 && name.count < 40000;
             --step)
          name.count_up();
        const std::string wanted = prefix + std::to_string(name.count);
        ASSERT_EQ(name.name(), wanted);
        const std::string next = prefix + std::to_string(name.count + 1);
        std::string text;
        for (long i = random() % 3; i > 0; --i) {
          switch (random() % 4) {
            case 0: text += scrambled_line(random); break;
            case 1:
              text += near_common_line(random, random() % 2 ? next : wanted.substr(0, 2), letters);
              break;
            default: text += others[random() % std::size(others)]; break;
          }
          text += line_end(random);
        }
        text += near_common_line(random, wanted, letters) + line_end(random);
        for (long i = random() % 3; i > 0; --i) text += scrambled_line(random) + line_end(random);
        // The buffer may end anywhere past the line's start.
        const std::string_view buffered =
            std::string_view(text).substr(0, text.size() - random() % 8);

        float values[3] = {99, 99, 99};
        const std::size_t end = read_one(buffered, name, letters, shape, values);
        if (end == 0) continue;
        ++read_in_place;
        const auto lines = lines_with_ends(text);
        auto taken = std::find_if(lines.begin(), lines.end(), [&](const auto& line) {
          return line.first.find(wanted) != std::string::npos;
        });
        ASSERT_NE(taken, lines.end()) << text;
        EXPECT_EQ(end, taken->second) << text;
        EXPECT_EQ(taken->first.find(next), std::string::npos) << text;
        float expected[3] = {99, 99, 99};
        ASSERT_EQ(find_numbers_after(letters, taken->first, expected), 3) << taken->first;
        for (int k = 0; k < 3; ++k) expect_same_bits(values[k], expected[k], taken->first);
        if (name.count >= 40000) name = counted_name(prefix);
      }
    });
  }
  EXPECT_GT(read_in_place, cases / 20);  // lines of the common shape are many among them
}

// The line with each digit outside the name replaced at random, and now and then one byte
// changed (a digit to another byte, another byte to a digit, a blank, a sign or a line end)
// or the line made longer.
std::string other_digits(std::mt19937_64& random, std::string line, std::size_t name_end) {
  for (std::size_t i = name_end; i < line.size(); ++i) {
    if (line[i] >= '0' && line[i] <= '9' && random() % 2 == 0)
      line[i] = static_cast<char>('0' + random() % 10);
  }
  if (random() % 4 == 0 && !line.empty()) {
    const char changes[] = {'5', 'X', ' ', '-', '.', '\r', '\n', ':', 'V', 'F'};
    line[random() % line.size()] = changes[random() % std::size(changes)];
  }
  if (random() % 6 == 0) line += random() % 2 ? "5" : " ";
  return line;
}

TEST(AscDifferential, LinesOfTheLastShapeReadInPlaceAsOnFirstSight) {
  // A line read in place, then lines of its shape for the same or the next name with other
  // digits, some with a byte changed: each is read as a first line of its shape is, with no
  // shape noted before.
  std::mt19937_64 random(67);
  long same_shape = 0;
  for (int round = 0; round < rounds(); ++round) {
    each_kind([&](const std::string& prefix, const char(&letters)[4]) {
      counted_name name(prefix);
      line_shape shape;
      for (int n = 0; n < 4000; ++n) {
        for (long step = random() % (n % 50 == 0 ? 2000 : 2); step > 0; --step) name.count_up();
        std::string line = near_common_line(random, std::string(name.name()), letters);
        for (int variant = 0; variant < 6; ++variant) {
          if (variant > 0) {
            const std::size_t digits = name.digits;
            if (random() % 2 == 0) name.count_up();
            if (name.digits == digits)
              line.replace(name.prefix, digits, name.name().substr(name.prefix));
            line = other_digits(random, line, name.size);
          }
          const std::string text = line + line_end(random) + scrambled_line(random) +
                                   line_end(random) + std::string(64, ' ');
          float values[3] = {99, 99, 99}, expected[3] = {98, 98, 98};
          line_shape first_sight;
          const std::size_t expected_end = read_one(text, name, letters, first_sight, expected);
          const std::size_t end = read_one(text, name, letters, shape, values);
          ASSERT_EQ(end, expected_end) << text;
          if (end == 0) continue;
          same_shape += variant > 0;
          for (int k = 0; k < 3; ++k) expect_same_bits(values[k], expected[k], line);
        }
      }
    });
  }
  EXPECT_GT(same_shape, 5000 * rounds());
}

TEST(AscDifferential, ALineOfTheLastShapeButAnotherNameOrEndIsReadAsOnFirstSight) {
  // The noted line, its name's count, then the line looked at and its name's count.
  struct shape_case {
    const char* noted;
    std::uint32_t noted_count;
    const char* line;
    std::uint32_t count;
  };
  const shape_case cases[] = {
      {"Vertex 99:  X:1 Y:2 Z:3", 99, "Vertex 09:  X:1 Y:2 Z:3", 100},  // 3 digits wanted
      {"Vertex 5:  X:1 Y:2 Z:3", 5, "Vertex 6:  X:1 Y:2 Z:34", 6},      // ends later
      {"Vertex 5:  X:1 Y:2 Z:3", 5, "Vertex 5:  X:1 Y:2 Z:3", 6},       // another name
      {"Vertex 5:  X:1 Y:2 Z:3", 5, "Vertex 6:  X:1 Y:2 Z:3", 6},       // read by the shape
  };
  for (const shape_case& c : cases) {
    counted_name name("Vertex ");
    while (name.count < c.noted_count) name.count_up();
    line_shape shape;
    float values[3], expected[3] = {98, 98, 98};
    const std::string tail = "\r\n" + std::string(70, ' ') + "\r\n";
    ASSERT_NE(read_one(c.noted + tail, name, "XYZ", shape, values), 0u) << c.noted;
    while (name.count < c.count) name.count_up();
    line_shape first_sight;
    const std::string text = c.line + tail;
    const std::size_t end = read_one(text, name, "XYZ", first_sight, expected);
    ASSERT_EQ(read_one(text, name, "XYZ", shape, values), end) << c.line;
    for (int k = 0; k < 3 && end != 0; ++k) expect_same_bits(values[k], expected[k], c.line);
  }
}

TEST(AscDifferential, NumbersReadInPlaceKeepTheirSignsAndRounding) {
  // Zeros with a sign, and whole numbers past 2^24 that round to an even float, in lines with
  // and without decimals; each line read at first sight and then as a line of its shape.
  const char* const lines[] = {
      "Face 3:  A:-0 B:+0 C:-7",
      "Face 3:  A:16777217 B:99999999 C:-16777219 AB:1",
      "Vertex 3:  X:-0 Y:-0.0 Z:+0.000",
      "Vertex 3:  X:16777217 Y:-33554435 Z:12345678.5",
      "Vertex 3:  X:-0.0000001 Y:99999999.9999999 Z:0.3000001",
  };
  for (const std::string line : lines) {
    const bool face = line[0] == 'F';
    const char(&letters)[4] = face ? "ABC" : "XYZ";
    counted_name name(face ? "Face " : "Vertex ");
    while (name.count < 3) name.count_up();
    float expected[3];
    ASSERT_EQ(find_numbers_after(letters, line, expected), 3) << line;
    line_shape shape;
    const std::string text = line + "\r\n" + std::string(70, ' ');
    for (int sight = 0; sight < 2; ++sight) {
      float values[3] = {99, 99, 99};
      ASSERT_EQ(read_one(text, name, letters, shape, values), line.size()) << line;
      for (int k = 0; k < 3; ++k) expect_same_bits(values[k], expected[k], line);
    }
  }
}
