/*
 * Encodes pixel buffers in memory as 8-bit PNGs through libpng. Both encoders empty the caller's
 * vector and hand it to one shared writer, which makes a palette picture when given a colour table
 * and an RGB picture otherwise; libpng passes its output to a callback that appends it to that
 * vector. A separate conversion turns packed 32-bit pixels into the tightly packed RGB bytes the
 * second encoder takes.
 */
#include "viewer/picture_png.h"

#include <csetjmp>
#include <cstddef>

#include <png.h>

namespace zm::viewer {

namespace {

// The io pointer is the vector that write_png registered. One picture arrives in many calls, so
// each must append.
void append_png_bytes(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::vector<unsigned char>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}

// A vector needs no flushing, but with a null callback libpng would use its default, which treats
// the io pointer as a stdio file.
void flush_nothing(png_structp) {}

// Kept free of objects with destructors: libpng reports errors by longjmp. With colours the
// pixels are palette indices, one byte each; without, red, green and blue bytes.
bool write_png(const std::uint8_t* pixels, png_uint_32 width, png_uint_32 height,
               const png_color* colours, std::vector<unsigned char>* out) {
  // Rows follow each other without padding: a width of 320 means 320 bytes with colours and 960
  // without.
  const std::size_t row_bytes = static_cast<std::size_t>(width) * (colours ? 1 : 3);
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  // An error in a later libpng call returns here with a nonzero value, so one exit frees both
  // structs; out may then hold part of a picture.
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

}  // namespace

bool encode_indexed_png(const std::uint8_t* pixels, int width, int height,
                        const palette_levels& palette, std::vector<unsigned char>& out) {
  png_color colours[256];
  for (std::size_t i = 0; i < 256; ++i)
    colours[i] = {widen_level(palette[i][0]), widen_level(palette[i][1]),
                  widen_level(palette[i][2])};
  out.clear();
  return write_png(pixels, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height),
                   colours, &out);
}

bool encode_rgb_png(const std::uint8_t* rgb, int width, int height,
                    std::vector<unsigned char>& out) {
  out.clear();
  return write_png(rgb, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), nullptr,
                   &out);
}

std::vector<std::uint8_t> rgb_bytes(const std::uint32_t* pixels, int width, int height,
                                    std::size_t pitch) {
  std::vector<std::uint8_t> rgb(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) *
                                3);
  std::uint8_t* to = rgb.data();
  for (int y = 0; y < height; ++y) {
    // pitch counts bytes, so the row is found on a byte pointer before going back to 32-bit
    // pixels.
    const auto* row = reinterpret_cast<const std::uint32_t*>(
        reinterpret_cast<const unsigned char*>(pixels) + static_cast<std::size_t>(y) * pitch);
    for (int x = 0; x < width; ++x) {
      *to++ = static_cast<std::uint8_t>(row[x] >> 16);
      *to++ = static_cast<std::uint8_t>(row[x] >> 8);
      *to++ = static_cast<std::uint8_t>(row[x]);
    }
  }
  return rgb;
}

}  // namespace zm::viewer
