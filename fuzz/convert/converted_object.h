#pragma once
// What both converter fuzz targets check once a reader has filled the mesh: the face normals,
// then the object's bytes in memory (never a file), which must read back as the same object.

#include <cstdlib>
#include <vector>

#include "format/mesh.h"
#include "format/zm.h"

using namespace zm::format;

inline void check_converted_object(converter_mesh& mesh) {
  compute_face_normals(mesh);
  if (first_vertex_out_of_range(mesh)) return;  // the program refuses it with status 201
  std::vector<unsigned char> bytes = encode_object_file(mesh);  // throws on a value it cannot store
  zm_object object;
  if (read_zm_object(bytes.data(), bytes.size(), object) != zm_read_result::ok) std::abort();
  if (bytes.size() != zm_file_size(object.flags, object.vertices.size(), object.face_count,
                                   object.vertices_per_face))
    std::abort();
  if (object.vertices.size() != mesh.mesh_vertices.size() ||
      static_cast<std::size_t>(object.face_count) != mesh.mesh_faces.size())
    std::abort();
  for (std::uint16_t index : object.face_indices) {
    if (index >= object.vertices.size()) std::abort();
  }
  for (const zm_triple& n : object.face_normals) {
    for (std::int16_t c : n) {
      if (c < -256 || c > 256) std::abort();  // parts of a unit vector, times 256
    }
  }
}
