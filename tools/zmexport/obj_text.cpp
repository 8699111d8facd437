/*
 * Builds the OBJ text of a ZM object: a comment line, the vertices, the face normals if present,
 * then the faces. The object must have been checked beforehand, as faces are read by plain
 * indexing, vertices_per_face entries at a time.
 */
#include "tools/zmexport/obj_text.h"

#include <charconv>

namespace zm::tools::zmexport {

using namespace zm::format;

namespace {

void put_number(std::string& out, double value) {
  char text[32];
  auto end = std::to_chars(text, text + sizeof text, value).ptr;  // shortest exact form
  out.append(text, end);
}

void put_index(std::string& out, std::size_t value) {
  char text[24];
  auto end = std::to_chars(text, text + sizeof text, value).ptr;
  out.append(text, end);
}

void put_triple(std::string& out, const char* tag, const zm_triple& t, double divisor) {
  out += tag;
  for (std::int16_t c : t) {
    out += ' ';
    // Dividing by 1 or 256 is exact for 16-bit values: a normal component of 128 is written as
    // 0.5.
    put_number(out, c / divisor);
  }
  out += '\n';
}

}  // namespace

std::string object_counts(const zm_object& object) {
  std::size_t v = object.vertices.size(), f = object.face_count;
  return std::to_string(v) + (v == 1 ? " vertex, " : " vertices, ") + std::to_string(f) +
         (f == 1 ? " face" : " faces");
}

std::string export_obj_text(const zm_object& object, const std::string& title) {
  std::string out;
  out.reserve(40 * (object.vertices.size() + 2 * object.face_count) + 128);
  out += OBJ_MARK + title + ", " + object_counts(object) + "\n";
  for (const zm_triple& v : object.vertices) put_triple(out, "v", v, 1.0);
  // Normals are used only when there is exactly one per face, as faces refer to them by their own
  // number.
  bool normals = object.face_normals.size() == object.face_count && object.face_count > 0;
  if (normals) {
    for (const zm_triple& n : object.face_normals) put_triple(out, "vn", n, 256.0);
  }
  std::size_t k = object.vertices_per_face;
  for (std::size_t f = 0; f < object.face_count; ++f) {
    const std::uint16_t* face = &object.face_indices[f * k];
    // A fourth index equal to the third marks a triangle: 5 6 7 7 is written with three corners,
    // as "f 6//1 7//1 8//1" if it is the first face and has a normal.
    std::size_t corners = (k == 4 && face[3] == face[2]) ? 3 : k;
    out += 'f';
    for (std::size_t c = 0; c < corners; ++c) {
      out += ' ';
      put_index(out, face[c] + 1u);
      if (normals) {
        out += "//";
        put_index(out, f + 1);
      }
    }
    out += '\n';
  }
  return out;
}

}  // namespace zm::tools::zmexport
