#pragma once
// The phong intensity map (256 x 256 palette entries in concentric rings, brightest at the
// centre) with its ring tables, and the palette ramp of ambient, diffuse and specular light.

#include <array>
#include <cstdint>

#include "viewer/display.h"

namespace zm::viewer {

inline constexpr int RING_STEPS = 1400;
inline constexpr int MAP_SIZE = 256;
inline constexpr int MAP_BYTES = MAP_SIZE * MAP_SIZE;

struct ring_tables {
  std::array<std::int16_t, RING_STEPS> ring_sine{};
  std::array<std::int16_t, RING_STEPS> ring_cosine{};
};

// 4096 x sin and cos of 2 pi j / 1400, halves rounded away from zero.
void build_ring_tables(ring_tables& tables);

// Fills the 65536 cells of map (row r, column c at r x 256 + c) from the rings, printing
// "Creating Phong Intensity Table" and its progress bar.
void build_phong_map(const ring_tables& tables, std::uint8_t* map);

// x to the power y for 0 <= x; 1 for x = 0 and 0 where ln(x) y < -85.
double power(double x, double y);

// The palette of the ramp: entries first to last the ramp of the three light levels (0 to 63
// each), then entry 1 (5, 5, 5), every other entry black.
palette_levels build_palette(std::uint8_t ambient_red, std::uint8_t ambient_green,
                             std::uint8_t ambient_blue, std::uint8_t diffuse_red,
                             std::uint8_t diffuse_green, std::uint8_t diffuse_blue,
                             std::uint8_t specular_red, std::uint8_t specular_green,
                             std::uint8_t specular_blue, std::uint8_t first, std::uint8_t last);

}  // namespace zm::viewer
