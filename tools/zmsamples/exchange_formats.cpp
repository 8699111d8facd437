/*
 * Turns a sample model into a mesh of float positions and has the shared model writers encode that
 * mesh as OBJ text or binary STL.
 */
#include "tools/zmsamples/exchange_formats.h"

namespace zm::tools::zmsamples {

using namespace zm::format;
using namespace zm::tools::model_writers;

model_mesh exchange_mesh(const sample_model& model) {
  model_mesh mesh;
  for (const auto& v : model.vertices)
    mesh.vertices.push_back(
        {static_cast<float>(v[0]), static_cast<float>(v[1]), static_cast<float>(v[2])});
  for (const auto& f : model.faces) {
    auto corner = [&](int c) { return static_cast<std::uint32_t>(f[c]); };
    // A face {0, 1, 2, 2} becomes {0, 1, 2, NO_CORNER}, while {0, 2, 3, 1} keeps all four corners.
    mesh.faces.push_back({corner(0), corner(1), corner(2), f[3] == f[2] ? NO_CORNER : corner(3)});
  }
  return mesh;
}

std::string sample_obj_text(const sample_model& model) { return encode_obj(exchange_mesh(model)); }

std::string stl_bytes(const sample_model& model) {
  std::vector<unsigned char> bytes = encode_binary_stl(exchange_mesh(model));
  return std::string(bytes.begin(), bytes.end());
}

}  // namespace zm::tools::zmsamples
