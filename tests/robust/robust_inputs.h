#pragma once
// Inputs for the robustness tests: a small closed object in every ZM layout, objects at the
// format's limit, and the same objects as DXF drawings and ASCII scene files.

#include <cstdint>
#include <string>
#include <vector>

#include "format/zm.h"

using namespace zm::format;

struct zm_layout {
  const char* name;
  std::uint16_t flags;
  std::uint8_t vertices_per_face;
};

// 7 with 3 and with 4 indices, 15, 3, 5, 1, 0 and 7 with bits above the sections set.
const std::vector<zm_layout>& zm_layouts();

// An octahedron around the origin (6 vertices, 8 faces) in the given layout, normals outward.
zm_object octahedron(const zm_layout& layout);

// Two triangles that share no edge: WFIX can sort only the first, so its passes never end
// on their own.
zm_object two_triangles_apart();

// A strip of count vertices and count faces (three indices), wound around a cylinder and
// connected edge to edge from face 0, which lies farthest from the origin, so WFIX sorts it
// in one pass. count 32767 is the format's limit.
zm_object long_strip(int count);

// The object as a DXF drawing of 3DFACE entities (triangles repeat their third corner) or as
// an ASCII scene file with one Tri-mesh; LF or CR LF line ends.
std::string as_dxf(const zm_object& object, bool crlf = false);
std::string as_asc(const zm_object& object, bool crlf = false);

// A DXF drawing of face_count faces that together have vertex_count distinct corners
// (vertex_count at most 4 x face_count and at least 4).
std::string dxf_with_counts(int face_count, int vertex_count);

std::string text_of(const std::vector<unsigned char>& bytes);
