#pragma once
// zmrender's output files: an 8-bit indexed PNG of one frame, encoded in memory, and an
// animated looping GIF of several, encoded frame by frame. Frames are 320 x 200 palette
// indices; scale enlarges each pixel to scale x scale (nearest neighbour). With --vga, an RGB
// PNG of the frame at 4:3 as the window shows it.

#include <cstdint>
#include <functional>
#include <vector>

#include "viewer/display.h"

struct GifFileType;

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

// An animated looping GIF written frame by frame into sink (which returns false where it
// fails): each frame shown for delay_centiseconds, the first whole, each later one as the
// rectangle that changed since the frame before, drawn over it. Each step returns false
// where the library or the sink fails; gif_finish ends the file and frees the encoder (call it
// once gif_begin returned, also after a failure).
struct gif_stream {
  std::function<bool(const unsigned char*, std::size_t)> sink;
  GifFileType* gif = nullptr;
  int scale = 1;
  std::uint64_t frames = 0;
  std::vector<std::uint8_t> previous;  // the last frame added
  std::vector<std::uint8_t> line;      // one scaled row of the rectangle
  unsigned char timing[4] = {};        // the graphics control extension of every frame
};
bool gif_begin(gif_stream& stream, const palette_levels& palette, int scale,
               int delay_centiseconds);
bool gif_add_frame(gif_stream& stream, const std::uint8_t* frame);
bool gif_finish(gif_stream& stream);

// The frames as one GIF in memory, as gif_stream writes them.
bool encode_gif(const std::vector<const std::uint8_t*>& frames, const palette_levels& palette,
                int scale, int delay_centiseconds, std::vector<unsigned char>& out);

}  // namespace zm::tools::zmrender
