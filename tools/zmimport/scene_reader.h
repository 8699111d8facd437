#pragma once
// Reads a model file with the asset importer and gives every triangle of its scene as one
// mesh: each node's meshes are taken with the node's transform (and its parents') applied, in
// node order, polygons triangulated. Points and lines are passed over. Vertices are not joined
// here; that is done on the placed coordinates afterwards. OFF and ASCII STL texts are
// prepared in memory before the importer reads them (model_text.h), and the counts a header
// declares are held to the file's size first (declared_counts.h). Polygons too large to cut
// into triangles in time are refused. A DXF drawing keeps its own axes (z up), as the DXF
// converter keeps them.

#include <cstddef>
#include <optional>
#include <string>

#include "tools/zmimport/triangle_mesh.h"

namespace zm::tools::zmimport {

// What the file held beyond the triangles, for the run's report.
struct scene_notes {
  std::optional<std::size_t> declared_faces;  // the face count an OFF or PLY header declares
  std::size_t faces_read = 0;   // the faces the importer returned, before triangulation
  bool vertex_colours = false;  // the vertices have colours (a drawing's: not all one)
  bool face_colours = false;    // an OFF or PLY file gives its faces colours
  std::size_t materials = 0;    // materials other than the importer's default one
  std::size_t textures = 0;     // textures named by the materials or held in the file
};

// Called now and then while the importer reads, with the fraction done (0 to 1).
using read_progress = void (*)(float fraction, void* context);

// Called with each line of the importer's own log and of what its parsers write to the standard
// streams themselves, without the end of the line. Without it those lines are dropped.
using importer_log = void (*)(const std::string& line, void* context);

// Returns true with mesh and notes filled (the mesh may hold no triangles), or false with
// problem set to the reason: the importer's own message for a file it cannot read.
bool read_scene(const std::string& path, triangle_mesh& mesh, scene_notes& notes,
                std::string& problem, read_progress progress = nullptr, void* context = nullptr,
                importer_log log = nullptr);

}  // namespace zm::tools::zmimport
