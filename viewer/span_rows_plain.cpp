// The plain span writer: 8 pixels at a time, their map cells addressed in one short loop over
// 16-bit coordinates (which the compiler may turn into vector code), looked up one by one and
// merged into the row as one word.

#include <cstdint>

#include "viewer/display.h"
#include "viewer/fixed_point.h"
#include "viewer/span_rows.h"

namespace {

// Eight 16-bit lanes (vector code where the target has it, plain code elsewhere). Only bits 8
// to 15 of u and v address a cell, so 16-bit sums keep every one exactly.
using lanes = std::uint16_t __attribute__((vector_size(16)));
struct pixel_steps {
  lanes du, dv;
};

void write_part(const std::uint8_t* map, const span_rows& part, const pixel_steps& steps,
                std::uint16_t chunk_du, std::uint16_t chunk_dv) {
  std::uint8_t* row = part.row;
  std::int32_t xL = part.xL, xR = part.xR;
  std::uint32_t u = part.u, v = part.v;
  for (std::int32_t r = 0; r < part.rows; ++r, row += SCREEN_WIDTH) {
    const std::int32_t first = add32(xL, 128) >> 8;
    std::int32_t count = (add32(xR, 128) >> 8) - first + 1;
    std::uint8_t* p = row + first;
    lanes U = static_cast<std::uint16_t>(u) + steps.du;
    lanes V = static_cast<std::uint16_t>(v) + steps.dv;
    for (;;) {
      const lanes cell = (U & 0xFF00) | (V >> 8);
      std::uint64_t pixels = 0;
      for (int k = 0; k < 8; ++k) pixels |= std::uint64_t{map[cell[k]]} << pixel_shift(k);
      merge_pixels(p, pixels, count);
      count -= 8;
      if (count <= 0) break;
      p += 8;
      U += chunk_du;
      V += chunk_dv;
    }
    xL = add32(xL, part.sxL);
    xR = add32(xR, part.sxR);
    u += part.su;
    v += part.sv;
  }
}

}  // namespace

void write_spans_plain(const std::uint8_t* map, const span_triangle& triangle) {
  pixel_steps steps;
  for (int k = 0; k < 8; ++k) {
    steps.du[k] = static_cast<std::uint16_t>(triangle.du * static_cast<std::uint32_t>(k));
    steps.dv[k] = static_cast<std::uint16_t>(triangle.dv * static_cast<std::uint32_t>(k));
  }
  const auto chunk_du = static_cast<std::uint16_t>(triangle.du * 8);
  const auto chunk_dv = static_cast<std::uint16_t>(triangle.dv * 8);
  write_part(map, triangle.parts[0], steps, chunk_du, chunk_dv);
  write_part(map, triangle.parts[1], steps, chunk_du, chunk_dv);
}
