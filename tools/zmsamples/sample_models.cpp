/*
 * Builds the sample models as lists of vertices and faces that index them, and writes a model out
 * as text. make_sample picks a builder by name; dxf_text and asc_text then take any model,
 * whatever its shape. Both split the faces with triangles_of and share append_number, so
 * coordinates have six decimals in either format.
 */
#include "tools/zmsamples/sample_models.h"

#include <cmath>
#include <cstdio>
#include <numbers>

namespace zm::tools::zmsamples {

using namespace zm::format;

namespace {

constexpr double PI = std::numbers::pi;

// Brings any index into 0 to n - 1, negative ones too, as % alone keeps the sign: wrap(16, 16) is
// 0 and wrap(-1, 16) is 15.
int wrap(int i, int n) { return (i % n + n) % n; }

void append_number(std::string& out, double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.6f", value);
  out += text;
}

// A DXF item is two lines, the group code and then its value. The codes are passed already padded
// to three characters.
void append_pair(std::string& out, const char* code, const std::string& value) {
  out += code;
  out += "\r\n";
  out += value;
  out += "\r\n";
}

}  // namespace

sample_model make_torus() { return torus_model("TORUS", 80, 30, 24, 12); }

// The vertices are the south pole (index 0), 11 rings of 16 from south to north, and the north
// pole (177). The ring formula below relies on this order.
sample_model make_sphere() {
  constexpr int AROUND = 16, BANDS = 12;
  constexpr double RADIUS = 80;
  sample_model model{"SPHERE", {}, {}};
  model.vertices.push_back({0, 0, -RADIUS});  // south pole
  for (int b = 1; b < BANDS; ++b) {
    // The rings lie 15 degrees apart, from -75 at b = 1 to 75 at b = 11; the poles are single
    // vertices and get no ring.
    double latitude = -PI / 2 + PI * b / BANDS;
    for (int i = 0; i < AROUND; ++i) {
      double u = 2 * PI * i / AROUND;
      model.vertices.push_back({RADIUS * std::cos(latitude) * std::cos(u),
                                RADIUS * std::cos(latitude) * std::sin(u),
                                RADIUS * std::sin(latitude)});
    }
  }
  int north = static_cast<int>(model.vertices.size());
  model.vertices.push_back({0, 0, RADIUS});
  // The leading 1 skips the south pole: ring(1, 0) is 1 and ring(11, 15) is 176. Wrapping i joins
  // the last segment to the first, so ring(1, 16) is 1 again.
  auto ring = [&](int b, int i) { return 1 + (b - 1) * AROUND + wrap(i, AROUND); };
  // Increasing longitude then increasing latitude runs counter-clockwise seen from outside.
  for (int i = 0; i < AROUND; ++i)
    model.faces.push_back(triangle_face(0, ring(1, i + 1), ring(1, i)));
  // Ten bands of quads lie between the 11 rings. For b = 1 and i = 15 the corners are 16, 1, 17
  // and 32, which closes the seam.
  for (int b = 1; b < BANDS - 1; ++b) {
    for (int i = 0; i < AROUND; ++i)
      model.faces.push_back(
          quad_face(ring(b, i), ring(b, i + 1), ring(b + 1, i + 1), ring(b + 1, i)));
  }
  // Here i comes before i + 1, the reverse of the south cap, because the pole now lies above the
  // ring; both caps thus face outward.
  for (int i = 0; i < AROUND; ++i)
    model.faces.push_back(triangle_face(ring(BANDS - 1, i), ring(BANDS - 1, i + 1), north));
  return model;
}

sample_model make_cube() {
  sample_model model{"CUBE", standing_cube_corners(50), {}};
  model.faces = {quad_face(0, 2, 3, 1), quad_face(4, 5, 7, 6), quad_face(0, 1, 5, 4),
                 quad_face(2, 6, 7, 3), quad_face(0, 4, 6, 2), quad_face(1, 3, 7, 5)};
  return model;
}

// The match is exact and in lower case; any other name gives an empty optional, which callers can
// use as a test of the name.
std::optional<sample_model> make_sample(std::string_view name) {
  if (name == "torus") return make_torus();
  if (name == "sphere") return make_sphere();
  if (name == "cube") return make_cube();
  return std::nullopt;
}

std::string dxf_text(const sample_model& model) {
  static const char* const CODES[4][3] = {
      {" 10", " 20", " 30"}, {" 11", " 21", " 31"}, {" 12", " 22", " 32"}, {" 13", " 23", " 33"}};
  std::string out;
  append_pair(out, "999", "Sample model " + model.name);
  append_pair(out, "  0", "SECTION");
  append_pair(out, "  2", "ENTITIES");
  // Triangles only, each written with its third corner repeated as the fourth: the viewer
  // draws a face from its first three corners, so a quad would show as half of itself.
  for (const std::array<int, 3>& f : triangles_of(model)) {
    append_pair(out, "  0", "3DFACE");
    append_pair(out, "  8", "0");
    for (int c = 0; c < 4; ++c) {
      // c = 3 takes f[2] again, so the codes 13, 23 and 33 repeat the point of 12, 22 and 32.
      const std::array<double, 3>& p = model.vertices[static_cast<std::size_t>(f[c < 3 ? c : 2])];
      for (int k = 0; k < 3; ++k) {
        std::string value;
        append_number(value, p[k]);
        append_pair(out, CODES[c][k], value);
      }
    }
  }
  append_pair(out, "  0", "ENDSEC");
  append_pair(out, "  0", "EOF");
  return out;
}

std::string asc_text(const sample_model& model) {
  // Split before anything is written, because the mesh header states the number of triangles, not
  // of the model's faces.
  std::vector<std::array<int, 3>> triangles = triangles_of(model);
  std::string out = "Ambient light color: Red=0.300000 Green=0.300000 Blue=0.300000\r\n\r\n";
  // The first letter stays and later capitals are lowered by 32, their distance in ASCII: "TORUS"
  // becomes "Torus".
  std::string name = model.name.substr(0, 1);
  for (std::size_t i = 1; i < model.name.size(); ++i)
    name += static_cast<char>(model.name[i] >= 'A' && model.name[i] <= 'Z' ? model.name[i] + 32
                                                                           : model.name[i]);
  out += "Named object: \"" + name + "\"\r\n";
  out += "Tri-mesh, Vertices: " + std::to_string(model.vertices.size()) +
         "     Faces: " + std::to_string(triangles.size()) + "\r\n";
  out += "Vertex list:\r\n";
  for (std::size_t i = 0; i < model.vertices.size(); ++i) {
    out += "Vertex " + std::to_string(i) + ":  X:";
    append_number(out, model.vertices[i][0]);
    out += "     Y:";
    append_number(out, model.vertices[i][1]);
    out += "     Z:";
    append_number(out, model.vertices[i][2]);
    out += "\r\n";
  }
  out += "Face list:\r\n";
  for (std::size_t i = 0; i < triangles.size(); ++i) {
    const std::array<int, 3>& t = triangles[i];
    // Corners are the zero-based numbers printed in the vertex list, so both lists must follow the
    // order of model.vertices.
    out += "Face " + std::to_string(i) + ":    A:" + std::to_string(t[0]) +
           " B:" + std::to_string(t[1]) + " C:" + std::to_string(t[2]) + " AB:1 BC:1 CA:1\r\n";
    out += "Smoothing:  1\r\n";
  }
  return out;
}

}  // namespace zm::tools::zmsamples
