#pragma once
// The sample models in the exchange formats that zmimport reads.

#include <string>

#include "tools/model_writers/model_writers.h"
#include "tools/zmsamples/sample_models.h"

namespace zm::tools::zmsamples {

using namespace zm::format;
using namespace zm::tools::model_writers;

// The model with its positions as 32-bit floats; a face that repeats its third corner is a
// triangle.
model_mesh exchange_mesh(const sample_model& model);
// Wavefront OBJ text.
std::string sample_obj_text(const sample_model& model);
// Binary STL bytes, held in a string.
std::string stl_bytes(const sample_model& model);

}  // namespace zm::tools::zmsamples
