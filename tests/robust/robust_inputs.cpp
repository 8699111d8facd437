/*
 * Builds test geometry in memory and prints it as text. The object builders lay out vertices and
 * face indices first and then call add_face_normals, which reads both. as_dxf and as_asc turn a
 * built object into text with the line end the caller chose, while dxf_with_counts skips the
 * object and generates its corners directly. Both DXF writers go through add_dxf_face, so their
 * face records have the same form.
 */
#include "tests/robust/robust_inputs.h"

#include <array>
#include <cmath>
#include <cstdio>

using namespace zm::format;

namespace {

// Scales the cross product of edges a-b and a-c to length 256, so the winding picks the side:
// corners counter-clockwise from outside give an outward normal. (100,0,0), (0,100,0), (0,0,100)
// give n = (10000,10000,10000) and the result (148,148,148).
zm_triple outward_normal(const zm_triple& a, const zm_triple& b, const zm_triple& c) {
  const double u[3] = {double(b[0]) - a[0], double(b[1]) - a[1], double(b[2]) - a[2]};
  const double v[3] = {double(c[0]) - a[0], double(c[1]) - a[1], double(c[2]) - a[2]};
  const double n[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2],
                       u[0] * v[1] - u[1] * v[0]};
  const double length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
  zm_triple out{};
  // Coinciding or collinear corners have a zero cross product and get the normal (0,0,0) instead
  // of a division by zero.
  for (int k = 0; k < 3; ++k)
    out[k] = length == 0 ? 0 : static_cast<std::int16_t>(std::lround(n[k] / length * 256));
  return out;
}

// Fills face normals from the first three corners of each face.
void add_face_normals(zm_object& object) {
  object.face_normals.clear();
  const std::size_t k = object.vertices_per_face;
  for (std::size_t f = 0; f < object.face_count; ++f) {
    // Faces lie back to back, k indices each: with four indices, face 2 starts at index 8.
    const std::uint16_t* i = &object.face_indices[f * k];
    object.face_normals.push_back(
        outward_normal(object.vertices[i[0]], object.vertices[i[1]], object.vertices[i[2]]));
  }
}

std::string line_end(bool crlf) { return crlf ? "\r\n" : "\n"; }

std::string number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.6f", value);
  return text;
}

void add_dxf_face(std::string& out, const std::array<zm_triple, 4>& corners, bool crlf) {
  const std::string e = line_end(crlf);
  out.append("  0").append(e).append("3DFACE").append(e).append("  8").append(e);
  out.append("0").append(e);
  for (int c = 0; c < 4; ++c) {
    for (int k = 0; k < 3; ++k) {
      // The tens digit of the group code is the axis and the units digit the corner: corner 0 has
      // 10, 20, 30 and corner 3 ends the face with 33, which the truncation tests search for.
      out.append(" ").append(std::to_string(10 * (k + 1) + c)).append(e);
      out.append(number(corners[c][k])).append(e);
    }
  }
}

}  // namespace

// The order matters: the truncation tests take entry 0 for three indices and entry 1 for four.
const std::vector<zm_layout>& zm_layouts() {
  static const std::vector<zm_layout> layouts = {
      {"flags 7, 3 indices", 7, 3},
      {"flags 7, 4 indices", 7, 4},
      {"flags 15, 3 indices", 15, 3},
      {"flags 15, 4 indices", 15, 4},
      {"flags 3, 3 indices", 3, 3},
      {"flags 3, 4 indices", 3, 4},
      {"flags 5", 5, 3},
      {"flags 1", 1, 3},
      {"flags 0", 0, 3},
      {"flags 0x107, 3 indices", 0x107, 3},
  };
  return layouts;
}

zm_object octahedron(const zm_layout& layout) {
  zm_object object;
  object.flags = layout.flags;
  object.vertices_per_face = layout.vertices_per_face;
  const std::int16_t r = 100;
  object.vertices = {{r, 0, 0}, {-r, 0, 0}, {0, r, 0}, {0, -r, 0}, {0, 0, r}, {0, 0, -r}};
  const std::uint16_t faces[8][3] = {{0, 2, 4}, {2, 1, 4}, {1, 3, 4}, {3, 0, 4},
                                     {2, 0, 5}, {1, 2, 5}, {3, 1, 5}, {0, 3, 5}};
  for (const auto& f : faces) {
    object.face_indices.insert(object.face_indices.end(), f, f + 3);
    // Repeating the third corner keeps the same triangle, and the normal uses just the first three
    // corners.
    if (layout.vertices_per_face == 4) object.face_indices.push_back(f[2]);
  }
  object.face_count = 8;
  add_face_normals(object);
  for (const zm_triple& v : object.vertices)
    object.vertex_normals.push_back({static_cast<std::int16_t>(v[0] * 256 / r),
                                     static_cast<std::int16_t>(v[1] * 256 / r),
                                     static_cast<std::int16_t>(v[2] * 256 / r)});
  // Sections are emptied last because add_face_normals needs vertices and indices. Both normal
  // lists stay filled whatever the flags.
  if (!has_flag(layout.flags, FLAG_VERTICES)) object.vertices.clear();
  if (!has_flag(layout.flags, FLAG_FACES)) {
    object.face_indices.clear();
    object.face_count = 0;
  }
  return object;
}

zm_object two_triangles_apart() {
  zm_object object;
  object.flags = 7;
  object.vertices_per_face = 3;
  object.vertices = {{100, 0, 0},  {100, 10, 0},  {100, 0, 10},
                     {-100, 0, 0}, {-100, 10, 0}, {-100, 0, 10}};
  object.face_indices = {0, 1, 2, 3, 4, 5};
  object.face_count = 2;
  add_face_normals(object);
  return object;
}

// count must be at least 7, since the closing faces use vertex 6. The loop makes count - 2 faces
// and the closing two bring the total to count.
zm_object long_strip(int count) {
  zm_object object;
  object.flags = 7;
  object.vertices_per_face = 3;
  const double pi = std::acos(-1.0);
  for (int i = 0; i < count; ++i) {
    // Each pair sits one degree further round and one unit lower, its two vertices 300 apart in Z.
    // A full turn drops 360, so turns do not overlap. At count 32767 Z stays within 0 to 16683,
    // which fits 16 bits.
    const int pair = i / 2;
    const double angle = pair * 2 * pi / 360;
    object.vertices.push_back({static_cast<std::int16_t>(std::lround(20000 * std::cos(angle))),
                               static_cast<std::int16_t>(std::lround(20000 * std::sin(angle))),
                               static_cast<std::int16_t>(16383 - pair + (i % 2) * 300)});
  }
  // Each face shares an edge with the one before it; the last two join the start of the strip.
  for (int f = 0; f + 2 < count; ++f) {
    const std::uint16_t a = static_cast<std::uint16_t>(f);
    // Corners are not swapped on odd faces, so neighbours run along their shared edge in the same
    // direction (1 to 2 in faces 0 and 1) and wind opposite ways.
    object.face_indices.insert(object.face_indices.end(), {a, static_cast<std::uint16_t>(f + 1),
                                                           static_cast<std::uint16_t>(f + 2)});
  }
  object.face_indices.insert(object.face_indices.end(), {0, 2, 4, 2, 4, 6});
  object.face_count = object.face_indices.size() / 3;
  add_face_normals(object);
  return object;
}

std::string as_dxf(const zm_object& object, bool crlf) {
  const std::string e = line_end(crlf);
  std::string out = "  0" + e + "SECTION" + e + "  2" + e + "ENTITIES" + e;
  const std::size_t k = object.vertices_per_face;
  for (std::size_t f = 0; f < object.face_count; ++f) {
    const std::uint16_t* i = &object.face_indices[f * k];
    add_dxf_face(out,
                 {object.vertices[i[0]], object.vertices[i[1]], object.vertices[i[2]],
                  object.vertices[i[k == 4 ? 3 : 2]]},
                 crlf);
  }
  return out + "  0" + e + "ENDSEC" + e + "  0" + e + "EOF" + e;
}

std::string as_asc(const zm_object& object, bool crlf) {
  const std::string e = line_end(crlf);
  std::string out = "Named object: \"Robust\"" + e +
                    "Tri-mesh, Vertices: " + std::to_string(object.vertices.size()) +
                    "     Faces: " + std::to_string(object.face_count) + e + "Vertex list:" + e;
  for (std::size_t i = 0; i < object.vertices.size(); ++i) {
    const zm_triple& v = object.vertices[i];
    out += "Vertex " + std::to_string(i) + ":  X:" + number(v[0]) + "     Y:" + number(v[1]) +
           "     Z:" + number(v[2]) + e;
  }
  out += "Face list:" + e;
  const std::size_t k = object.vertices_per_face;
  for (std::size_t f = 0; f < object.face_count; ++f) {
    // Three corners are written even for four-index faces; the fourth index is skipped over by the
    // stride k.
    const std::uint16_t* i = &object.face_indices[f * k];
    out += "Face " + std::to_string(f) + ":    A:" + std::to_string(i[0]) +
           " B:" + std::to_string(i[1]) + " C:" + std::to_string(i[2]) + " AB:1 BC:1 CA:1" + e;
    out += "Smoothing:  1" + e;
  }
  return out;
}

std::string dxf_with_counts(int face_count, int vertex_count) {
  std::string out = "  0\nSECTION\n  2\nENTITIES\n";
  // Corner n is the nth distinct vertex; once vertex_count are made, face corners repeat
  // vertices 0 to 3.
  auto vertex = [](int n) -> zm_triple {
    // X and Y together encode n, so vertices stay distinct while Y fits 16 bits (n up to 327699).
    // n = 123 gives (230, 10, 8).
    return {static_cast<std::int16_t>(n % 100 * 10), static_cast<std::int16_t>(n / 100 * 10),
            static_cast<std::int16_t>(n * 37 % 11)};
  };
  int next = 0;
  // With 3 faces and 9 vertices, the last face gets vertices 8, 1, 2, 3.
  auto corner = [&](int c) { return vertex(next < vertex_count ? next++ : c); };
  for (int f = 0; f < face_count; ++f) {
    std::array<zm_triple, 4> corners;
    for (int c = 0; c < 4; ++c) corners[c] = corner(c);
    add_dxf_face(out, corners, false);
  }
  return out + "  0\nENDSEC\n  0\nEOF\n";
}

std::string text_of(const std::vector<unsigned char>& bytes) {
  return std::string(bytes.begin(), bytes.end());
}
