#pragma once
// The 320 x 200 picture as a VGA monitor showed it: 4:3, each row 1.2 times as tall as a pixel
// is wide, in the largest centred 4:3 rectangle of a W x H area, black elsewhere. The window
// shows exactly this picture, and zmrender --vga writes it, so the two always look alike.
//
// Stretching 200 rows straight onto a 4:3 area with nearest sampling makes some rows one pixel
// taller than others, and linear sampling blurs the picture. So the scaling is the one of a
// whole-pixel upscale followed by a smooth downscale by less than two: the frame is enlarged by
// the smallest whole factors that reach the rectangle (nearest), then sampled linearly onto it.
// Edges stay sharp and every row gets the same height, give or take one blended pixel at its
// border. Both stages are done at once, with 8-bit weights: a pixel of the rectangle blends at
// most two columns and two rows of the frame.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "viewer/display.h"

namespace zm::viewer {

struct vga_rect {
  int x = 0, y = 0, w = 0, h = 0;
};

// The largest 4:3 rectangle of a width x height area, centred (at least 1 x 1 when the area is).
vga_rect vga_picture_rect(int width, int height);

// The 256 palette entries as 0xFFRRGGBB, each level widened by widen_level.
void vga_colour_table(const palette_levels& levels, std::uint32_t colours[256]);

// Where one pixel of the rectangle samples the frame along one axis: the frame's column (or row)
// first and second, and the second one's weight out of 256.
struct vga_sample {
  std::uint16_t first = 0, second = 0;
  std::uint16_t weight = 0;
};

// The scaling for one area size, made once per size; drawing with it allocates nothing.
struct vga_scaler {
  int width = 0, height = 0;  // the whole area
  vga_rect picture;           // where the frame goes in it
  std::vector<vga_sample> columns, rows;
  std::vector<std::uint32_t> scaled_rows;  // 2 rows of picture.w pixels, frame rows scaled across
};

// Makes the scaler fit an area of width x height (both at least 1).
void vga_scaler_fit(vga_scaler& scaler, int width, int height);

// Draws the 64000-byte frame (palette indices, top row first) through the colour table into out:
// scaler.height rows of scaler.width 32-bit pixels (0xFFRRGGBB), pitch bytes apart. The picture
// rectangle gets the scaled frame, the rest black (0xFF000000).
void vga_picture_draw(vga_scaler& scaler, const std::uint8_t* frame,
                      const std::uint32_t colours[256], std::uint32_t* out, std::size_t pitch);

}  // namespace zm::viewer
