#pragma once
// Small closed sample models for demonstrations and tests, in model units large enough to keep
// their shape when the converters round coordinates to integers, and the text files the
// converters read: a DXF drawing of 3DFACE entities and an ASCII scene file with one Tri-mesh.
// The models' shapes are format/sample_shapes.h, shared with the ready-made ZM objects.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "format/sample_shapes.h"

namespace zm::tools::zmsamples {

using namespace zm::format;

// A torus around the z axis: tube centre 80 from the axis, tube radius 30; 24 x 12 quads.
sample_model make_torus();
// A sphere of radius 80: 16 segments around, 12 bands, triangles at the poles.
sample_model make_sphere();
// A cube with edges of 100 centred on the origin, standing on a corner: 6 quads.
sample_model make_cube();

// The models by name, as the command line takes them.
inline constexpr std::array<std::string_view, 3> SAMPLE_NAMES = {"torus", "sphere", "cube"};
std::optional<sample_model> make_sample(std::string_view name);

// The model as a DXF drawing, one 3DFACE per triangle with its third corner repeated (CR LF
// line ends).
std::string dxf_text(const sample_model& model);
// The model as an ASCII scene file with one triangle Tri-mesh (CR LF line ends).
std::string asc_text(const sample_model& model);

}  // namespace zm::tools::zmsamples
