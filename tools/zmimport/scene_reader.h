#pragma once
// Reads a model file with the asset importer and gives every triangle of its scene as one
// mesh: each node's meshes are taken with the node's transform (and its parents') applied, in
// node order, polygons triangulated. Points and lines are passed over. Vertices are not joined
// here; that is done on the scaled coordinates afterwards.

#include <string>

#include "tools/zmimport/triangle_mesh.h"

// Returns true with mesh filled (it may hold no triangles), or false with problem set to the
// reason, as one line: the importer's own message for a file it cannot read.
bool read_scene(const std::string& path, triangle_mesh& mesh, std::string& problem);
