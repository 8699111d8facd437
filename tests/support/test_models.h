#pragma once
// Small models with integer positions for the import tests.

#include "tools/model_writers/model_writers.h"

namespace zm::test_support {

using namespace zm::tools::model_writers;

// The cube of side 2 * half around the origin: 8 vertices, 6 quadrilaterals (or 12 triangles)
// wound counter-clockwise as seen from outside.
model_mesh cube_model(float half, bool triangles);
// A torus around the z axis with rounded (integer) positions: rings x sides vertices and as
// many quadrilaterals (or twice as many triangles).
model_mesh torus_test_mesh(int rings, int sides, double major, double minor, bool triangles);

}  // namespace zm::test_support
