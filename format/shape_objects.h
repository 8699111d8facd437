#pragma once
// Ready-made ZM objects of triangles with outward face normals, made in code without a
// converter: a cube, a sphere of latitude bands and a torus. For benchmarks, tests and a first
// look at the viewer (zmsamples --zm). Coordinates and normals (times 256) are rounded to the
// nearest integer, halves away from zero; each normal points from a point inside the shape
// (the centre, or for the torus the tube's centre line) to the middle of its face.

#include <optional>
#include <string_view>

#include "format/zm.h"

namespace zm::format {

// A cube from -half to half on each axis: 8 vertices, 12 faces. Its corners reach past the
// viewer's screen.
zm_object cube_object(int half);
// The same cube standing on a corner (standing_cube_corners): whole on the viewer's screen.
zm_object standing_cube_object(int half);

// A sphere of the given radius: segments around, bands from pole to pole;
// 2 x segments x (bands - 1) faces (40 and 26 give 2,000).
zm_object sphere_object(int radius, int segments, int bands);

// A torus around the z axis: ring radius major, tube radius minor; segments around the ring,
// sides around the tube; 2 x segments x sides faces (150 and 100 give 30,000).
zm_object sample_torus_object(int major, int minor, int segments, int sides);

// The objects by the names zmsamples takes: "cube" (edges of 100, standing), "sphere" (radius 100,
// 2,000 faces), "torus" (70 and 30, 30,000 faces).
std::optional<zm_object> ready_made_object(std::string_view name);

}  // namespace zm::format
