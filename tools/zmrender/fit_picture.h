#pragma once
// A thumbnail's picture: the 4:3 frame made smaller to fit a square, each pixel the mean of the
// picture's pixels it covers, weighted by how much of each it covers (integer arithmetic).

#include <cstdint>
#include <vector>

namespace zm::tools::zmrender {

// The width and height of a picture of 4:3 fitted into size x size: size x (3/4 size, rounded).
struct picture_size {
  int width = 0, height = 0;
};
picture_size fitted_4_3(int size);

// rgb (width x height, red, green and blue bytes, top row first) made to_width x to_height,
// neither larger than the picture. The same size gives the same bytes.
std::vector<std::uint8_t> shrink_rgb(const std::vector<std::uint8_t>& rgb, int width, int height,
                                     int to_width, int to_height);

}  // namespace zm::tools::zmrender
