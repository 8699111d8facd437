#include "tools/zmrender/image_files.h"

#include <csetjmp>
#include <cstring>

#include <gif_lib.h>
#include <png.h>

#include "tools/zmrender/fit_picture.h"
#include "viewer/display.h"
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
    for (std::size_t copy = 1; copy < k; ++copy) std::memcpy(row + copy * width, row, width);
  }
  return out;
}

namespace {

void append_png_bytes(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::vector<unsigned char>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}

void flush_nothing(png_structp) {}

// Kept free of objects with destructors: libpng reports errors by longjmp. With colours the
// pixels are palette indices, one byte each; without, red, green and blue bytes.
bool write_png(const std::uint8_t* pixels, png_uint_32 width, png_uint_32 height,
               const png_color* colours, std::vector<unsigned char>* out) {
  const std::size_t row_bytes = static_cast<std::size_t>(width) * (colours ? 1 : 3);
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, out, append_png_bytes, flush_nothing);
  png_set_IHDR(png, info, width, height, 8, colours ? PNG_COLOR_TYPE_PALETTE : PNG_COLOR_TYPE_RGB,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (colours) png_set_PLTE(png, info, colours, 256);
  png_write_info(png, info);
  for (png_uint_32 y = 0; y < height; ++y)
    png_write_row(png, const_cast<png_bytep>(pixels + y * row_bytes));
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

int append_gif_bytes(GifFileType* gif, const GifByteType* data, int length) {
  auto* out = static_cast<std::vector<unsigned char>*>(gif->UserData);
  out->insert(out->end(), data, data + length);
  return length;
}

}  // namespace

bool encode_png(const std::uint8_t* frame, const palette_levels& palette, int scale,
                std::vector<unsigned char>& out) {
  const std::vector<std::uint8_t> pixels = scale_frame(frame, scale);
  png_color colours[256];
  for (std::size_t i = 0; i < 256; ++i)
    colours[i] = {widen_level(palette[i][0]), widen_level(palette[i][1]),
                  widen_level(palette[i][2])};
  out.clear();
  return write_png(pixels.data(), static_cast<png_uint_32>(SCREEN_WIDTH * scale),
                   static_cast<png_uint_32>(SCREEN_HEIGHT * scale), colours, &out);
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
  vga_picture_draw(scaler, frame, colours, picture.data(), width * sizeof(std::uint32_t));
  std::vector<std::uint8_t> rgb(count * 3);
  for (std::size_t i = 0; i < count; ++i) {
    rgb[3 * i] = static_cast<std::uint8_t>(picture[i] >> 16);
    rgb[3 * i + 1] = static_cast<std::uint8_t>(picture[i] >> 8);
    rgb[3 * i + 2] = static_cast<std::uint8_t>(picture[i]);
  }
  return rgb;
}

bool encode_vga_png(const std::uint8_t* frame, const palette_levels& palette, int scale,
                    std::vector<unsigned char>& out) {
  const std::vector<std::uint8_t> rgb = vga_picture_rgb(frame, palette, scale);
  out.clear();
  return write_png(rgb.data(), static_cast<png_uint_32>(VGA_WIDTH * scale),
                   static_cast<png_uint_32>(VGA_HEIGHT * scale), nullptr, &out);
}

bool encode_thumbnail_png(const std::uint8_t* frame, const palette_levels& palette, int size,
                          std::vector<unsigned char>& out) {
  const int scale = (size + VGA_WIDTH - 1) / VGA_WIDTH;
  const picture_size fitted = fitted_4_3(size);
  const std::vector<std::uint8_t> rgb =
      shrink_rgb(vga_picture_rgb(frame, palette, scale), VGA_WIDTH * scale, VGA_HEIGHT * scale,
                 fitted.width, fitted.height);
  out.clear();
  return write_png(rgb.data(), static_cast<png_uint_32>(fitted.width),
                   static_cast<png_uint_32>(fitted.height), nullptr, &out);
}

bool encode_gif(const std::vector<const std::uint8_t*>& frames, const palette_levels& palette,
                int scale, int delay_centiseconds, std::vector<unsigned char>& out) {
  out.clear();
  GifColorType colours[256];
  for (std::size_t i = 0; i < 256; ++i)
    colours[i] = {widen_level(palette[i][0]), widen_level(palette[i][1]),
                  widen_level(palette[i][2])};
  int error = 0;
  GifFileType* gif = EGifOpen(&out, append_gif_bytes, &error);
  if (gif == nullptr) return false;
  const int width = SCREEN_WIDTH * scale;
  const int height = SCREEN_HEIGHT * scale;
  ColorMapObject* map = GifMakeMapObject(256, colours);
  bool ok = map != nullptr;
  EGifSetGifVersion(gif, true);
  ok = ok && EGifPutScreenDesc(gif, width, height, 8, 0, map) == GIF_OK;
  // The application extension that makes viewers loop the animation for ever.
  static const GifByteType NETSCAPE[] = {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
  static const GifByteType LOOP_FOREVER[] = {1, 0, 0};
  ok = ok && EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) == GIF_OK &&
       EGifPutExtensionBlock(gif, sizeof NETSCAPE, NETSCAPE) == GIF_OK &&
       EGifPutExtensionBlock(gif, sizeof LOOP_FOREVER, LOOP_FOREVER) == GIF_OK &&
       EGifPutExtensionTrailer(gif) == GIF_OK;
  GraphicsControlBlock timing{};
  timing.DisposalMode = DISPOSE_DO_NOT;
  timing.UserInputFlag = false;
  timing.DelayTime = delay_centiseconds;
  timing.TransparentColor = NO_TRANSPARENT_COLOR;
  GifByteType timing_bytes[4];
  EGifGCBToExtension(&timing, timing_bytes);
  for (const std::uint8_t* frame : frames) {
    if (!ok) break;
    std::vector<std::uint8_t> pixels = scale_frame(frame, scale);
    ok = EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, sizeof timing_bytes, timing_bytes) ==
             GIF_OK &&
         EGifPutImageDesc(gif, 0, 0, width, height, false, nullptr) == GIF_OK;
    for (int y = 0; ok && y < height; ++y)
      ok = EGifPutLine(gif, pixels.data() + static_cast<std::size_t>(y) * width, width) == GIF_OK;
  }
  if (map != nullptr) GifFreeMapObject(map);
  if (EGifCloseFile(gif, &error) != GIF_OK) ok = false;
  return ok;
}

}  // namespace zm::tools::zmrender
