#pragma once
// Placing the model before its coordinates are rounded into the ZM file: centred on the
// origin, then scaled uniformly.

#include <string>

#include "tools/zmimport/triangle_mesh.h"

namespace zm::tools::zmimport {

struct scale_choice {
  bool centre = true;  // the centre of the bounding box moves to the origin first
  bool fit = true;     // fit: the largest absolute coordinate becomes fit_to (0 keeps units)
  int fit_to = 1000;
  double factor = 1.0;  // otherwise every coordinate is multiplied by factor
};

// The largest absolute coordinate of the corners of the triangles.
float largest_coordinate(const triangle_mesh& mesh);

// Moves every position by minus the centre of the bounding box of the triangles' corners, so
// that the box is centred on the origin. Each value is computed in double and stored as a
// 32-bit float. With whole_units the centre is rounded to whole units first (a half to the
// even one), so whole-unit positions stay whole and centring them again moves nothing.
void centre_mesh(triangle_mesh& mesh, bool whole_units);

// Centres the model when choice.centre is set, then scales every position: with fit, x becomes
// (x * fit_to) / largest, so the largest coordinate becomes exactly fit_to; otherwise
// x * factor. Each value is computed in double and stored as a 32-bit float. Returns false
// with problem set when a coordinate of a triangle is not a finite number, before or after
// scaling.
bool scale_mesh(triangle_mesh& mesh, const scale_choice& choice, std::string& problem);

}  // namespace zm::tools::zmimport
