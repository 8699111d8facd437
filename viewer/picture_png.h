#pragma once
// Pictures as PNG files encoded in memory: 8-bit palette indices with their 256 colours, or
// red, green and blue bytes.

#include <cstdint>
#include <vector>

#include "viewer/display.h"

namespace zm::viewer {

// width x height palette indices, top row first, with the palette's levels widened to 8 bits.
// Returns false only where the library fails (memory).
bool encode_indexed_png(const std::uint8_t* pixels, int width, int height,
                        const palette_levels& palette, std::vector<unsigned char>& out);

// width x height pixels of red, green and blue bytes, top row first.
bool encode_rgb_png(const std::uint8_t* rgb, int width, int height,
                    std::vector<unsigned char>& out);

// The 0xFFRRGGBB pixels of vga_picture_draw (pitch bytes from row to row) as red, green and
// blue bytes.
std::vector<std::uint8_t> rgb_bytes(const std::uint32_t* pixels, int width, int height,
                                    std::size_t pitch);

}  // namespace zm::viewer
