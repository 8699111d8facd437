/*
 * Turns 320 x 200 frames of palette indices into picture bytes: indexed PNGs with repeated pixels,
 * RGB PNGs drawn by the window's scaler, thumbnails averaged down from that drawing, and animated
 * GIFs. The GIF functions share one gif_stream: gif_begin opens the encoder and sizes the buffers,
 * gif_add_frame writes what differs from the frame kept in previous, and gif_finish closes the
 * encoder. Encoded bytes leave through the stream's sink during these calls. encode_gif runs the
 * same sequence with a sink that appends to memory.
 */
#include "tools/zmrender/image_files.h"

#include <algorithm>
#include <cstring>

#include <gif_lib.h>

#include "tools/zmrender/fit_picture.h"
#include "viewer/display.h"
#include "viewer/picture_png.h"
#include "viewer/vga_picture.h"

namespace zm::tools::zmrender {

using namespace zm::viewer;

std::vector<std::uint8_t> scale_frame(const std::uint8_t* frame, int scale) {
  const std::size_t k = static_cast<std::size_t>(scale);
  const std::size_t width = SCREEN_WIDTH * k;
  std::vector<std::uint8_t> out(width * SCREEN_HEIGHT * k);
  for (std::size_t y = 0; y < SCREEN_HEIGHT; ++y) {
    std::uint8_t* row = out.data() + y * k * width;
    for (std::size_t x = 0; x < SCREEN_WIDTH; ++x)
      std::memset(row + x * k, frame[y * SCREEN_WIDTH + x], k);
    // The first of the k output rows is complete by now, so the others are plain copies; at scale
    // 1 there are none.
    for (std::size_t copy = 1; copy < k; ++copy) std::memcpy(row + copy * width, row, width);
  }
  return out;
}

bool encode_png(const std::uint8_t* frame, const palette_levels& palette, int scale,
                std::vector<unsigned char>& out) {
  const std::vector<std::uint8_t> pixels = scale_frame(frame, scale);
  return encode_indexed_png(pixels.data(), SCREEN_WIDTH * scale, SCREEN_HEIGHT * scale, palette,
                            out);
}

std::vector<std::uint8_t> vga_picture_rgb(const std::uint8_t* frame, const palette_levels& palette,
                                          int scale) {
  const int width = VGA_WIDTH * scale, height = VGA_HEIGHT * scale;
  vga_scaler scaler;
  vga_scaler_fit(scaler, width, height);
  std::uint32_t colours[256];
  vga_colour_table(palette, colours);
  const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  std::vector<std::uint32_t> picture(count);
  // The pitch counts bytes, not pixels: 320 pixels at scale 1 make 1280.
  const std::size_t pitch = static_cast<std::size_t>(width) * sizeof(std::uint32_t);
  vga_picture_draw(scaler, frame, colours, picture.data(), pitch);
  return rgb_bytes(picture.data(), width, height, pitch);
}

bool encode_vga_png(const std::uint8_t* frame, const palette_levels& palette, int scale,
                    std::vector<unsigned char>& out) {
  const std::vector<std::uint8_t> rgb = vga_picture_rgb(frame, palette, scale);
  return encode_rgb_png(rgb.data(), VGA_WIDTH * scale, VGA_HEIGHT * scale, out);
}

bool encode_thumbnail_png(const std::uint8_t* frame, const palette_levels& palette, int size,
                          std::vector<unsigned char>& out) {
  // Rounded up, because shrink_rgb cannot enlarge: size 256 gives scale 1 and shrinks 320 x 240 to
  // 256 x 192, while size 321 already needs scale 2.
  const int scale = (size + VGA_WIDTH - 1) / VGA_WIDTH;
  const picture_size fitted = fitted_4_3(size);
  const std::vector<std::uint8_t> rgb =
      shrink_rgb(vga_picture_rgb(frame, palette, scale), VGA_WIDTH * scale, VGA_HEIGHT * scale,
                 fitted.width, fitted.height);
  return encode_rgb_png(rgb.data(), fitted.width, fitted.height, out);
}

namespace {

// The library takes any count other than length as a failed write, so 0 passes on the sink's
// refusal.
int put_gif_bytes(GifFileType* gif, const GifByteType* data, int length) {
  auto* stream = static_cast<gif_stream*>(gif->UserData);
  return stream->sink(data, static_cast<std::size_t>(length)) ? length : 0;
}

// The smallest rectangle holding every pixel where frame differs from previous; false where
// none does.
bool changed_rectangle(const std::uint8_t* frame, const std::uint8_t* previous, int& left, int& top,
                       int& right, int& bottom) {
  // right and bottom are exclusive: a lone change at x 10, y 5 gives left 10, top 5, right 11,
  // bottom 6. Where nothing differs, top ends at SCREEN_HEIGHT and the other three are not set.
  top = 0;
  while (top < SCREEN_HEIGHT &&
         std::memcmp(frame + top * SCREEN_WIDTH, previous + top * SCREEN_WIDTH, SCREEN_WIDTH) == 0)
    ++top;
  if (top == SCREEN_HEIGHT) return false;
  bottom = SCREEN_HEIGHT;
  // Needs no lower bound: row top is known to differ, so the loop stops there at the latest.
  while (std::memcmp(frame + (bottom - 1) * SCREEN_WIDTH, previous + (bottom - 1) * SCREEN_WIDTH,
                     SCREEN_WIDTH) == 0)
    --bottom;
  // Both start at the far side and only move outward. Each row is scanned no further than the
  // bounds found so far, so a row without changes leaves them alone.
  left = SCREEN_WIDTH;
  right = 0;
  for (int y = top; y < bottom; ++y) {
    const std::uint8_t* a = frame + y * SCREEN_WIDTH;
    const std::uint8_t* b = previous + y * SCREEN_WIDTH;
    int x = 0;
    while (x < left && a[x] == b[x]) ++x;
    left = std::min(left, x);
    int end = SCREEN_WIDTH;
    while (end > right && a[end - 1] == b[end - 1]) --end;
    right = std::max(right, end);
  }
  return true;
}

}  // namespace

bool gif_begin(gif_stream& stream, const palette_levels& palette, int scale,
               int delay_centiseconds) {
  GifColorType colours[256];
  for (std::size_t i = 0; i < 256; ++i)
    colours[i] = {widen_level(palette[i][0]), widen_level(palette[i][1]),
                  widen_level(palette[i][2])};
  int error = 0;
  // The encoder keeps this pointer as UserData for put_gif_bytes, so the stream must stay at the
  // same address until gif_finish.
  stream.gif = EGifOpen(&stream, put_gif_bytes, &error);
  if (stream.gif == nullptr) return false;
  stream.scale = scale;
  stream.frames = 0;
  stream.previous.assign(SCREEN_BYTES, 0);
  stream.line.assign(static_cast<std::size_t>(SCREEN_WIDTH * scale), 0);
  ColorMapObject* map = GifMakeMapObject(256, colours);
  bool ok = map != nullptr;
  // Must come before the screen descriptor, which writes the file header with the version; the
  // extensions below need GIF89a.
  EGifSetGifVersion(stream.gif, true);
  ok = ok && EGifPutScreenDesc(stream.gif, SCREEN_WIDTH * scale, SCREEN_HEIGHT * scale, 8, 0,
                               map) == GIF_OK;
  // The library has made its own copy of the map, so this one is freed whether or not the
  // descriptor was written.
  if (map != nullptr) GifFreeMapObject(map);
  // The application extension that makes viewers loop the animation for ever.
  static const GifByteType NETSCAPE[] = {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
  static const GifByteType LOOP_FOREVER[] = {1, 0, 0};
  ok = ok && EGifPutExtensionLeader(stream.gif, APPLICATION_EXT_FUNC_CODE) == GIF_OK &&
       EGifPutExtensionBlock(stream.gif, sizeof NETSCAPE, NETSCAPE) == GIF_OK &&
       EGifPutExtensionBlock(stream.gif, sizeof LOOP_FOREVER, LOOP_FOREVER) == GIF_OK &&
       EGifPutExtensionTrailer(stream.gif) == GIF_OK;
  // Each frame is drawn over the one before it and left in place.
  GraphicsControlBlock timing{};
  // Later frames carry only their changed rectangle, so the pixels around it must survive from
  // earlier frames.
  timing.DisposalMode = DISPOSE_DO_NOT;
  timing.UserInputFlag = false;
  timing.DelayTime = delay_centiseconds;
  timing.TransparentColor = NO_TRANSPARENT_COLOR;
  EGifGCBToExtension(&timing, stream.timing);
  return ok;
}

bool gif_add_frame(gif_stream& stream, const std::uint8_t* frame) {
  // The first frame whole, each later one as the rectangle that changed (one pixel where
  // nothing did: a frame holds at least one).
  int left = 0, top = 0, right = SCREEN_WIDTH, bottom = SCREEN_HEIGHT;
  if (stream.frames > 0 &&
      !changed_rectangle(frame, stream.previous.data(), left, top, right, bottom)) {
    // All four are set again because the failed search has already moved top. The single pixel
    // repeats its old colour, and the frame still takes up its delay.
    left = top = 0;
    right = bottom = 1;
  }
  ++stream.frames;
  std::memcpy(stream.previous.data(), frame, SCREEN_BYTES);
  const int k = stream.scale;
  const int width = (right - left) * k;
  // The timing extension applies to the image that follows it, so it is written before each
  // descriptor. Positions scale too: columns 10 to 11 at scale 3 become left 30, width 3.
  bool ok = EGifPutExtension(stream.gif, GRAPHICS_EXT_FUNC_CODE, sizeof stream.timing,
                             stream.timing) == GIF_OK &&
            EGifPutImageDesc(stream.gif, left * k, top * k, width, (bottom - top) * k, false,
                             nullptr) == GIF_OK;
  // The encoder expects exactly width times (bottom - top) * k pixels, so each source row is
  // widened once into line and sent k times.
  for (int y = top; ok && y < bottom; ++y) {
    const std::uint8_t* row = frame + y * SCREEN_WIDTH;
    for (int x = left; x < right; ++x)
      std::memset(stream.line.data() + (x - left) * k, row[x], static_cast<std::size_t>(k));
    for (int copy = 0; ok && copy < k; ++copy)
      ok = EGifPutLine(stream.gif, stream.line.data(), width) == GIF_OK;
  }
  return ok;
}

bool gif_finish(gif_stream& stream) {
  int error = 0;
  // Closing writes the GIF trailer through the sink, so whatever the sink refers to must still
  // exist.
  const bool ok = EGifCloseFile(stream.gif, &error) == GIF_OK;
  stream.gif = nullptr;
  return ok;
}

bool encode_gif(const std::vector<const std::uint8_t*>& frames, const palette_levels& palette,
                int scale, int delay_centiseconds, std::vector<unsigned char>& out) {
  out.clear();
  gif_stream stream;
  stream.sink = [&out](const unsigned char* bytes, std::size_t size) {
    out.insert(out.end(), bytes, bytes + size);
    return true;
  };
  bool ok = gif_begin(stream, palette, scale, delay_centiseconds);
  for (const std::uint8_t* frame : frames) ok = ok && gif_add_frame(stream, frame);
  // Also closes after a failed frame, to free the encoder; gif is null only where opening it
  // failed. A failure can leave part of a GIF in out.
  if (stream.gif != nullptr && !gif_finish(stream)) ok = false;
  return ok;
}

}  // namespace zm::tools::zmrender
