#pragma once
// Inside the filler: a triangle inside the drawable rectangle as its two parts of scan lines,
// and the writers that fill them, one for each span_writer of rasterizer.h.

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#include "viewer/rasterizer.h"

// Rows consecutive scan lines from row on, between a left edge (x, u, v) and a right edge (x),
// each value 256 times its own (8 fractional bits) and stepped by addition after each line.
// Only the low 16 bits of u and v count: a map cell takes bits 8 to 15 of each.
struct span_rows {
  std::uint8_t* row;
  std::int32_t rows;
  std::int32_t xL, sxL, xR, sxR;
  std::uint32_t u, su, v, sv;
};

// The upper part (top row to the middle row) and the lower part (middle row to the bottom
// row), and the steps of u and v from pixel to pixel, the same on every scan line.
struct span_triangle {
  span_rows parts[2];
  std::uint32_t du, dv;
};

// Fills the parts in order. Each scan line covers the columns (xL + 128) >> 8 to
// (xR + 128) >> 8 (none when the second is smaller) with the map cells at u + k du, v + k dv
// for its k-th pixel. The corners lie inside the drawable rectangle, so both ends lie in
// columns 0 to 255; a writer may read and write back up to 31 bytes after the last column.
void write_spans_plain(const std::uint8_t* map, const span_triangle& triangle);
#if defined(ZM_AVX2_WRITER)
void write_spans_avx2(const std::uint8_t* map, const span_triangle& triangle);
#endif

// Bit position of the k-th of 8 pixels in a word loaded from memory.
constexpr int pixel_shift(int k) {
  return std::endian::native == std::endian::little ? 8 * k : 56 - 8 * k;
}

inline constexpr std::array<std::uint64_t, 9> first_pixels_masks = [] {
  std::array<std::uint64_t, 9> masks{};
  for (int n = 1; n <= 8; ++n) masks[n] = masks[n - 1] | std::uint64_t{0xFF} << pixel_shift(n - 1);
  return masks;
}();

// The 8 pixels at p take those of pixels where they are among the first count (any count;
// none for count <= 0) and keep their own elsewhere.
inline void merge_pixels(std::uint8_t* p, std::uint64_t pixels, std::int32_t count) {
  const std::uint64_t mask = first_pixels_masks[static_cast<std::size_t>(std::clamp(count, 0, 8))];
  std::uint64_t old;
  std::memcpy(&old, p, 8);
  old ^= (old ^ pixels) & mask;
  std::memcpy(p, &old, 8);
}

// The same for 4 pixels and a 32-bit word.
constexpr int pixel_shift32(int k) {
  return std::endian::native == std::endian::little ? 8 * k : 24 - 8 * k;
}
inline constexpr std::array<std::uint32_t, 5> first_four_masks = [] {
  std::array<std::uint32_t, 5> masks{};
  for (int n = 1; n <= 4; ++n)
    masks[n] = masks[n - 1] | std::uint32_t{0xFF} << pixel_shift32(n - 1);
  return masks;
}();
inline void merge_four_pixels(std::uint8_t* p, std::uint32_t pixels, std::int32_t count) {
  const std::uint32_t mask = first_four_masks[static_cast<std::size_t>(std::clamp(count, 0, 4))];
  std::uint32_t old;
  std::memcpy(&old, p, 4);
  old ^= (old ^ pixels) & mask;
  std::memcpy(p, &old, 4);
}

// The slow fill for corners anywhere on the 16-bit plane, which cuts every row to the
// rectangle (fill_triangle's callers never pass such corners; the clipper never makes them).
void fill_any_corners(std::uint8_t* pixels, const std::uint8_t* map, const triangle_corner& c0,
                      const triangle_corner& c1, const triangle_corner& c2);
