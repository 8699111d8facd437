// The plain span writer: 8 pixels at a time, their map cells addressed in one short loop over
// 16-bit coordinates (which the compiler may turn into vector code), looked up one by one and
// merged into the row as one word.

#include <cstdint>

#include "viewer/display.h"
#include "viewer/lane_spans.h"
#include "viewer/span_rows.h"

namespace zm::viewer {

namespace {

// Eight 16-bit lanes (vector code where the target has it, plain code elsewhere). Only bits 8
// to 15 of u and v address a cell, so 16-bit sums keep every one exactly.
using lanes = std::uint16_t __attribute__((vector_size(16)));
struct pixel_steps {
  lanes du, dv;              // k du and k dv in lane k
  lanes chunk_du, chunk_dv;  // 8 du and 8 dv in every lane
};

// The 4 cells of lanes first to first + 3 as one word in memory order.
inline std::uint32_t four_cells(const std::uint8_t* map, const lanes& cell, int first) {
  std::uint32_t pixels = 0;
  for (int k = 0; k < 4; ++k)
    pixels |= std::uint32_t{map[cell[first + k]]} << pixel_shift_in<std::uint32_t>(k);
  return pixels;
}

inline void write_part(const std::uint8_t* map, const span_rows& part, const pixel_steps& steps) {
  std::uint8_t* row = part.row;
  std::uint8_t* const end = row + part.rows * SCREEN_WIDTH;
  std::int64_t left = left_end(part.xL), right = right_end(part.xR);
  // The left end's coordinates for the 8 pixels from there, stepped row by row.
  lanes U = static_cast<std::uint16_t>(part.u) + steps.du;
  lanes V = static_cast<std::uint16_t>(part.v) + steps.dv;
  const auto su = static_cast<std::uint16_t>(part.su), sv = static_cast<std::uint16_t>(part.sv);
  for (; row != end; row += SCREEN_WIDTH) {
    const std::int64_t first = left >> 8;
    std::ptrdiff_t count = (right >> 8) - first;
    std::uint8_t* p = row + first;
    lanes chunk_U = U, chunk_V = V;
    // Most spans are 4 pixels or fewer: their cells are looked up 4 at a time.
    for (;;) {
      const lanes cell = (chunk_U & 0xFF00) | (chunk_V >> 8);
      merge_first_pixels<std::uint32_t>(p, four_cells(map, cell, 0), count);
      if (count <= 4) break;
      merge_first_pixels<std::uint32_t>(p + 4, four_cells(map, cell, 4), count - 4);
      if (count <= 8) break;
      count -= 8;
      p += 8;
      chunk_U += steps.chunk_du;
      chunk_V += steps.chunk_dv;
    }
    left += part.sxL;
    right += part.sxR;
    U += su;
    V += sv;
  }
}

template <class Triangle>
__attribute__((always_inline)) inline void write_spans(const std::uint8_t* map,
                                                       const Triangle& triangle) {
  // The low 16 bits of k du and k dv for k = 0 to 7, in lanes (not lane by lane in memory,
  // which would stall the vector load after the 16-bit stores).
  const lanes k = {0, 1, 2, 3, 4, 5, 6, 7};
  const lanes du = static_cast<std::uint16_t>(pixel_du(triangle)) + lanes{};
  const lanes dv = static_cast<std::uint16_t>(pixel_dv(triangle)) + lanes{};
  const pixel_steps steps{du * k, dv * k, du << 3, dv << 3};
  write_part(map, part_rows(triangle, 0), steps);
  write_part(map, part_rows(triangle, 1), steps);
}

// draw_in_lanes's writer.
struct plain_writer {
  template <class Triangle>
  static void write(const std::uint8_t* map, const Triangle& triangle) {
    write_spans(map, triangle);
  }
};

}  // namespace

void fill_inside_plain(const render_target& target, const triangle_corners& corners) {
  span_triangle s;
  if (set_up_spans(target, corners, s)) write_spans(target.map, s);
}

// Triangles set up four at a time with SSE2; eight in the page, where each vector is two of
// SIMD128's.
#if defined(__wasm_simd128__)
constexpr int SET_UP_LANES = 8;
#else
constexpr int SET_UP_LANES = 4;
#endif

void draw_triangles_plain(const render_target& target, const triangle_corners* corners,
                          const std::int32_t* order, int count) {
  draw_in_lanes<SET_UP_LANES, plain_writer>(target, corners, order, count);
}

}  // namespace zm::viewer
