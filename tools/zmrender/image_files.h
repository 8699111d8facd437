#pragma once
// zmrender's output files, encoded in memory: an 8-bit indexed PNG of one frame, an animated
// looping GIF of several, and the raw frames. Frames are 320 x 200 palette indices; scale
// enlarges each pixel to scale x scale (nearest neighbour). With --vga, an RGB PNG of the frame
// at 4:3 as the window shows it.

#include <cstdint>
#include <vector>

#include "viewer/display.h"

namespace zm::tools::zmrender {

using namespace zm::viewer;

// The frame enlarged scale times in each direction, row by row.
std::vector<std::uint8_t> scale_frame(const std::uint8_t* frame, int scale);

// Returns false only where the library fails (memory).
bool encode_png(const std::uint8_t* frame, const palette_levels& palette, int scale,
                std::vector<unsigned char>& out);

// The frame as the window shows it (vga_picture.h) at 320 x 240 times scale: red, green and
// blue bytes, top row first.
inline constexpr int VGA_WIDTH = 320, VGA_HEIGHT = 240;
std::vector<std::uint8_t> vga_picture_rgb(const std::uint8_t* frame, const palette_levels& palette,
                                          int scale);

// That picture as an 8-bit RGB PNG. Returns false only where the library fails (memory).
bool encode_vga_png(const std::uint8_t* frame, const palette_levels& palette, int scale,
                    std::vector<unsigned char>& out);

// The --vga picture fitted into size x size (fit_picture.h), drawn at the smallest whole scale
// that is at least as large, as an 8-bit RGB PNG. Returns false only where the library fails.
bool encode_thumbnail_png(const std::uint8_t* frame, const palette_levels& palette, int size,
                          std::vector<unsigned char>& out);

// Each frame shown for delay_centiseconds, the animation looping for ever.
bool encode_gif(const std::vector<const std::uint8_t*>& frames, const palette_levels& palette,
                int scale, int delay_centiseconds, std::vector<unsigned char>& out);

}  // namespace zm::tools::zmrender
