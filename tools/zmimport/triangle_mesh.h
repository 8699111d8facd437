#pragma once
// The model as zmimport holds it between the steps: positions and triangles of 32-bit
// indices into them, so that models far beyond the ZM limits can be read and reduced.

#include <array>
#include <cstdint>
#include <vector>

namespace zm::tools::zmimport {

using position = std::array<float, 3>;
using triangle = std::array<std::uint32_t, 3>;

struct triangle_mesh {
  std::vector<position> positions;
  std::vector<triangle> triangles;
};

}  // namespace zm::tools::zmimport
