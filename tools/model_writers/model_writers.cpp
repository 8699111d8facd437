/*
 * Turns a model_mesh into the text or bytes of three model formats, wholly in memory. Each encoder
 * walks the faces in their stored order and appends to one buffer through the small put helpers,
 * with corner_count telling triangles from quadrilaterals. Face indices must lie within the
 * vertices, since the STL encoder looks them up directly.
 */
#include "tools/model_writers/model_writers.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace zm::tools::model_writers {

namespace {

void put_float(std::string& out, float value) {
  char text[32];
  // Negative zero equals zero, so it is written as "0" and not "-0".
  out.append(text, std::to_chars(text, text + sizeof text, value == 0 ? 0.0f : value).ptr);
}

void put_index(std::string& out, std::uint32_t value) {
  char text[16];
  out.append(text, std::to_chars(text, text + sizeof text, value).ptr);
}

int corner_count(const std::array<std::uint32_t, 4>& face) { return face[3] == NO_CORNER ? 3 : 4; }

void put_le32(std::vector<unsigned char>& out, std::uint32_t value) {
  // Shifting puts the low byte first whatever the machine's byte order: 0x01020304 becomes 04 03
  // 02 01.
  for (int b = 0; b < 4; ++b) out.push_back(static_cast<unsigned char>(value >> (8 * b)));
}

void put_float_le(std::vector<unsigned char>& out, float value) {
  std::uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  put_le32(out, bits);
}

void put_stl_triangle(std::vector<unsigned char>& out, const std::array<float, 3>& a,
                      const std::array<float, 3>& b, const std::array<float, 3>& c) {
  double u[3], w[3];
  for (int k = 0; k < 3; ++k) {
    u[k] = double(b[k]) - a[k];
    w[k] = double(c[k]) - a[k];
  }
  // The cross product of the edges from a follows the corner order: (0,0,0), (1,0,0), (0,1,0)
  // gives (0,0,1), and swapping two corners turns it round.
  double n[3] = {u[1] * w[2] - u[2] * w[1], u[2] * w[0] - u[0] * w[2], u[0] * w[1] - u[1] * w[0]};
  double length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
  // Corners on one line give length 0, which must not be divided by.
  for (double component : n) put_float_le(out, length > 0 ? float(component / length) : 0.0f);
  for (const auto* p : {&a, &b, &c})
    for (float v : *p) put_float_le(out, v);
  out.push_back(0);  // attribute byte count
  out.push_back(0);
}

}  // namespace

std::string encode_obj(const model_mesh& mesh) {
  std::string out;
  out.reserve(mesh.vertices.size() * 32 + mesh.faces.size() * 28);
  for (const auto& v : mesh.vertices) {
    out += 'v';
    for (float c : v) {
      out += ' ';
      put_float(out, c);
    }
    out += '\n';
  }
  for (const auto& f : mesh.faces) {
    out += 'f';
    for (int c = 0; c < corner_count(f); ++c) {
      out += ' ';
      put_index(out, f[c] + 1);
    }
    out += '\n';
  }
  return out;
}

std::vector<unsigned char> encode_binary_stl(const model_mesh& mesh) {
  std::uint32_t triangles = 0;
  // One triangle for three corners, two for four; this must agree with the records written below.
  for (const auto& f : mesh.faces) triangles += corner_count(f) - 2;
  std::vector<unsigned char> out(80, 0);
  const char title[] = "binary STL";
  // The title fills 10 of the 80 bytes and the rest stay zero. It must not begin with "solid",
  // which readers take as the sign of an ASCII STL.
  std::memcpy(out.data(), title, sizeof title - 1);
  out.reserve(84 + 50 * std::size_t{triangles});
  put_le32(out, triangles);
  for (const auto& f : mesh.faces) {
    const auto& v = mesh.vertices;
    put_stl_triangle(out, v[f[0]], v[f[1]], v[f[2]]);
    if (corner_count(f) == 4) put_stl_triangle(out, v[f[0]], v[f[2]], v[f[3]]);
  }
  return out;
}

std::string encode_ascii_ply(const model_mesh& mesh) {
  std::string out =
      "ply\nformat ascii 1.0\nelement vertex " + std::to_string(mesh.vertices.size()) +
      "\nproperty float x\nproperty float y\nproperty float z\nelement face " +
      std::to_string(mesh.faces.size()) + "\nproperty list uchar int vertex_indices\nend_header\n";
  for (const auto& v : mesh.vertices) {
    put_float(out, v[0]);
    for (int k = 1; k < 3; ++k) {
      out += ' ';
      put_float(out, v[k]);
    }
    out += '\n';
  }
  for (const auto& f : mesh.faces) {
    // The count is 3 or 4, so a single digit is enough. The indices after it stay zero-based,
    // unlike those in OBJ.
    out += static_cast<char>('0' + corner_count(f));
    for (int c = 0; c < corner_count(f); ++c) {
      out += ' ';
      put_index(out, f[c]);
    }
    out += '\n';
  }
  return out;
}

}  // namespace zm::tools::model_writers
