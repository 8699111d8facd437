#pragma once
// Placing the model before its coordinates are rounded into the ZM file: centred on the
// origin, then scaled uniformly.

#include <cstdint>
#include <string>

#include "tools/zmimport/triangle_mesh.h"

namespace zm::tools::zmimport {

// The largest outer radius (the farthest corner's distance from the origin) a model is scaled
// to by default. Rounding to whole units adds under one unit and show stands back 3 R, R that
// radius rounded up (at most 5460, held by the distance vertex); the rows of show's rotation
// are at most 4099.69 / 4096 long (all angles, tests/viewer/geometry_test.cpp), so a rotated
// z is at most 5464 and a face's depth key, 3 x (3 x 5460 + 5464) = 65532, stays below 65536.
// At 5460 a radius of 5461 and a key of 65536 or more become possible.
inline constexpr double LARGEST_EXACT_RADIUS = 5459;

enum class scale_mode {
  radius,  // the outer radius becomes LARGEST_EXACT_RADIUS
  fit,     // the largest absolute coordinate becomes fit_to (0 keeps units)
  factor,  // every coordinate is multiplied by factor
};

struct scale_choice {
  bool centre = true;  // the centre of the bounding box moves to the origin first
  scale_mode mode = scale_mode::radius;
  int fit_to = 0;
  double factor = 1.0;
};

// The largest absolute coordinate of the corners of the triangles.
float largest_coordinate(const triangle_mesh& mesh);

// Moves every position by minus the centre of the bounding box of the triangles' corners, so
// that the box is centred on the origin. Each value is computed in double and stored as a
// 32-bit float. With whole_units the centre is rounded to whole units first (a half to the
// even one), so whole-unit positions stay whole and centring them again moves nothing.
void centre_mesh(triangle_mesh& mesh, bool whole_units);

// The largest distance of a triangle's corner from the origin.
double outer_radius(const triangle_mesh& mesh);

// show stands back three times the largest positive coordinate. The vertex used by no face
// that makes that the whole-unit outer radius R, rounded up: at (R, 0, 0), needed when every
// coordinate is below R.
struct distance_vertex {
  std::int64_t radius = 0;
  bool needed = false;
};
distance_vertex distance_vertex_for(const triangle_mesh& mesh);

// Centres the model when choice.centre is set, then scales every position: by radius, x
// becomes (x * LARGEST_EXACT_RADIUS) / outer radius; with fit, (x * fit_to) / largest, so the
// largest coordinate becomes exactly fit_to; otherwise x * factor. Each value is computed in double
// and stored as a 32-bit float. Returns false with problem set when a coordinate of a triangle is
// not a finite number, before or after scaling.
bool scale_mesh(triangle_mesh& mesh, const scale_choice& choice, std::string& problem);

}  // namespace zm::tools::zmimport
