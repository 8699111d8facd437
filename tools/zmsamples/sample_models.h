#pragma once
// Small closed sample models for demonstrations and tests, in model units large enough to keep
// their shape when the converters round coordinates to integers, and the text files the
// converters read: a DXF drawing of 3DFACE entities and an ASCII scene file with one Tri-mesh.
// The torus and cube builders are shared with the ready-made ZM objects (shape_objects.h).

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

// A torus around the z axis: tube centre 80 from the axis, tube radius 30; 24 x 12 quads.
sample_model make_torus();
// A sphere of radius 80: 16 segments around, 12 bands, triangles at the poles.
sample_model make_sphere();
// A cube with edges of 100 centred on the origin: 6 quads.
sample_model make_cube();

// The models by name, as the command line takes them.
inline constexpr std::array<std::string_view, 3> SAMPLE_NAMES = {"torus", "sphere", "cube"};
std::optional<sample_model> make_sample(std::string_view name);

// The faces as triangles, each quad split along its diagonal from the first corner.
std::vector<std::array<int, 3>> triangles_of(const sample_model& model);

// The model as a DXF drawing, one 3DFACE per triangle with its third corner repeated (CR LF
// line ends).
std::string dxf_text(const sample_model& model);
// The model as an ASCII scene file with one triangle Tri-mesh (CR LF line ends).
std::string asc_text(const sample_model& model);
