#pragma once
// Shapes made in code, as ZM objects of triangles with outward face normals: a cube,
// a sphere of latitude bands and a torus. For benchmarks, tests and a first look at the viewer.

#include "format/zm.h"

// A cube from -half to half on each axis: 8 vertices, 12 faces.
zm_object make_cube(int half);

// A sphere of the given radius: segments around, bands from pole to pole;
// 2 x segments x (bands - 1) faces (40 and 26 give 2,000).
zm_object make_sphere(int radius, int segments, int bands);

// A torus around the z axis: ring radius major, tube radius minor; segments around the ring,
// sides around the tube; 2 x segments x sides faces (150 and 100 give 30,000).
zm_object make_torus(int major, int minor, int segments, int sides);
