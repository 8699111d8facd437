#pragma once
// Small closed models as positions and faces of three or four corners, in model units: the
// ground of the sample models (zmsamples) and of the ready-made ZM objects (shape_objects.h).

#include <array>
#include <string>
#include <vector>

namespace zm::format {

struct sample_model {
  std::string name;                             // upper case, the base of the file names
  std::vector<std::array<double, 3>> vertices;  // every position once
  // Corner indices, counter-clockwise seen from outside; a triangle repeats its third corner
  // in the fourth place, as a 3DFACE does.
  std::vector<std::array<int, 4>> faces;
};

// A face of four corners, and a triangle as a face that repeats its third corner.
inline std::array<int, 4> quad_face(int a, int b, int c, int d) { return {a, b, c, d}; }
inline std::array<int, 4> triangle_face(int a, int b, int c) { return {a, b, c, c}; }

// A torus around the z axis: tube centre centre from the axis, tube radius radius; around x
// tube quads, vertex i * tube + j at angle 2 pi i / around about the axis and 2 pi j / tube
// about the tube.
sample_model torus_model(std::string name, double centre, double radius, int around, int tube);
// The eight corners of the cube from -half to half on each axis: bit 0 of the index chooses
// x, bit 1 y, bit 2 z.
std::vector<std::array<double, 3>> cube_corners(double half);
// The same corners turned to stand on corner 0, corner 7 on top of it on the z axis: the
// largest coordinate is then the corners' distance from the centre, and the viewer, standing
// back 3 times the largest coordinate, keeps the cube whole at every angle as it does a sphere.
std::vector<std::array<double, 3>> standing_cube_corners(double half);

// The faces as triangles, each quad split along its diagonal from the first corner.
std::vector<std::array<int, 3>> triangles_of(const sample_model& model);

}  // namespace zm::format
