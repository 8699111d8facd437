#include "tools/zmrender/fit_picture.h"

#include <algorithm>

namespace zm::tools::zmrender {

namespace {

// How much of each source pixel (of from) lands in each target pixel (of to), in 1/to of a
// source pixel: target i covers source units [i * from, (i + 1) * from) of width to each.
struct coverage {
  std::vector<int> first;              // the first source pixel of each target pixel
  std::vector<std::vector<int>> part;  // its share of each source pixel from there on
};

coverage cover(int from, int to) {
  coverage c;
  for (int i = 0; i < to; ++i) {
    const long long begin = static_cast<long long>(i) * from, end = begin + from;
    const int first = static_cast<int>(begin / to);
    std::vector<int> shares;
    for (long long s = first; s * to < end; ++s) {
      const long long lo = std::max(begin, s * to), hi = std::min(end, (s + 1) * to);
      shares.push_back(static_cast<int>(hi - lo));
    }
    c.first.push_back(first);
    c.part.push_back(std::move(shares));
  }
  return c;
}

}  // namespace

picture_size fitted_4_3(int size) { return {size, std::max(1, (3 * size + 2) / 4)}; }

std::vector<std::uint8_t> shrink_rgb(const std::vector<std::uint8_t>& rgb, int width, int height,
                                     int to_width, int to_height) {
  if (to_width == width && to_height == height) return rgb;
  const coverage across = cover(width, to_width), down = cover(height, to_height);
  // Rows first: each sum is a target pixel's colour times width.
  std::vector<std::uint64_t> rows(static_cast<std::size_t>(height) * to_width * 3);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < to_width; ++x)
      for (int c = 0; c < 3; ++c) {
        std::uint64_t sum = 0;
        for (std::size_t k = 0; k < across.part[x].size(); ++k)
          sum +=
              std::uint64_t{
                  rgb[(static_cast<std::size_t>(y) * width + across.first[x] + k) * 3 + c]} *
              static_cast<std::uint64_t>(across.part[x][k]);
        rows[(static_cast<std::size_t>(y) * to_width + x) * 3 + c] = sum;
      }
  const std::uint64_t whole =
      static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height);
  std::vector<std::uint8_t> out(static_cast<std::size_t>(to_width) * to_height * 3);
  for (int y = 0; y < to_height; ++y)
    for (int x = 0; x < to_width; ++x)
      for (int c = 0; c < 3; ++c) {
        std::uint64_t sum = 0;
        for (std::size_t k = 0; k < down.part[y].size(); ++k)
          sum += rows[((down.first[y] + k) * to_width + x) * 3 + c] *
                 static_cast<std::uint64_t>(down.part[y][k]);
        out[(static_cast<std::size_t>(y) * to_width + x) * 3 + c] =
            static_cast<std::uint8_t>((sum + whole / 2) / whole);
      }
  return out;
}

}  // namespace zm::tools::zmrender
