#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "common/console.h"
#include "viewer/display.h"
#include "viewer/phong.h"

using namespace zm::common;
using namespace zm::viewer;

namespace {
std::vector<std::uint8_t> built_map() {
  console_open(console_mode::capture);
  ring_tables rings;
  build_ring_tables(rings);
  std::vector<std::uint8_t> map(MAP_BYTES, 0xEE);
  build_phong_map(rings, map.data());
  return map;
}
}  // namespace

TEST(RingTables, EntriesRoundHalvesAwayFromZero) {
  ring_tables rings;
  build_ring_tables(rings);
  for (int j = 0; j < RING_STEPS; ++j) {
    const long double a = 2.0L * j * std::numbers::pi_v<long double> / RING_STEPS;
    EXPECT_EQ(rings.ring_sine[static_cast<std::size_t>(j)], std::llround(4096 * std::sin(a)));
    EXPECT_EQ(rings.ring_cosine[static_cast<std::size_t>(j)], std::llround(4096 * std::cos(a)));
  }
  EXPECT_EQ(rings.ring_sine[350], 4096);
  EXPECT_EQ(rings.ring_cosine[0], 4096);
  EXPECT_EQ(rings.ring_cosine[700], -4096);
}

TEST(PhongMap, CellsOfTheRings) {
  const std::vector<std::uint8_t> map = built_map();
  struct cell {
    int row, column, value;
  };
  const cell cells[] = {
      // The centre block is brightest, although ring 1 first writes 0 there.
      {127, 127, 63},
      {127, 128, 63},
      {127, 129, 63},
      {128, 127, 63},
      {128, 128, 63},
      {128, 129, 63},
      {129, 127, 63},
      {129, 128, 63},
      {129, 129, 63},
      {128, 255, 1},  // the rightmost point of ring 127
      {128, 1, 1},    // and its leftmost
      {0, 0, 0},
      {0, 255, 0},
      {255, 0, 0},
      {255, 255, 0},  // the corners, outside every ring
      // Inside the lit disc, yet hit by no ring.
      {51, 52, 0},
      {52, 51, 0},
      {51, 203, 0},
      {52, 204, 0},
      {203, 51, 0},
      {204, 52, 0},
      {203, 204, 0},
      {204, 203, 0},
  };
  for (const cell& c : cells)
    EXPECT_EQ(map[static_cast<std::size_t>(c.row * 256 + c.column)], c.value)
        << c.row << ", " << c.column;
  for (std::uint8_t value : map) EXPECT_LT(value, 64);
}

TEST(PhongMap, ProgressBarOf64Dots) {
  built_map();
  console_finish();
  EXPECT_EQ(console_output(), "Creating Phong Intensity Table\n[" + std::string(64, '.') + "]\n");
  const std::vector<std::string>& rows = console_rows();
  ASSERT_GE(rows.size(), 3u);
  EXPECT_EQ(rows[1], "[");
  EXPECT_EQ(rows[2], "[" + std::string(64, ' ') + "]");  // the closing bracket in column 66
}

TEST(Power, GuardsAndEnds) {
  EXPECT_EQ(power(0, 30), 1);
  EXPECT_EQ(power(1, 30), 1);
  EXPECT_EQ(power(0.05, 30), 0);  // ln(0.05) x 30 < -85
  EXPECT_GT(power(0.06, 30), 0);
  EXPECT_DOUBLE_EQ(power(0.5, 2), 0.25);
}

TEST(BuildPalette, TheRampOfTheViewer) {
  const palette_levels palette = build_palette(16, 8, 8, 63, 32, 32, 63, 63, 32, 1, 63);
  struct entry {
    int index;
    std::uint8_t red, green, blue;
  };
  const entry entries[] = {{0, 0, 0, 0},     {1, 5, 5, 5},     {2, 7, 4, 4},     {16, 17, 9, 9},
                           {32, 26, 13, 13}, {48, 34, 18, 17}, {56, 44, 27, 22}, {62, 50, 33, 26},
                           {63, 50, 33, 26}, {64, 0, 0, 0},    {255, 0, 0, 0}};
  for (const entry& e : entries) {
    const auto& levels = palette[static_cast<std::size_t>(e.index)];
    EXPECT_EQ(levels, (std::array<std::uint8_t, 3>{e.red, e.green, e.blue})) << e.index;
  }
  for (std::size_t i = 64; i < 256; ++i)
    EXPECT_EQ(palette[i], (std::array<std::uint8_t, 3>{})) << i;
}

TEST(BuildPalette, OneEntryRampAndLevelsAbove63) {
  // first == last: the one entry gets the light of the starting angle, cos(pi / 2).
  const palette_levels one = build_palette(63, 0, 0, 63, 0, 0, 63, 0, 0, 200, 200);
  EXPECT_EQ(one[200], (std::array<std::uint8_t, 3>{25, 0, 0}));
  EXPECT_EQ(one[199], (std::array<std::uint8_t, 3>{}));
  EXPECT_EQ(one[201], (std::array<std::uint8_t, 3>{}));
  EXPECT_EQ(one[1], (std::array<std::uint8_t, 3>{5, 5, 5}));
  // Full light of all three kinds adds up to 1.1: the brightest entry's level is 69, which
  // the display keeps as its low 6 bits.
  const palette_levels full = build_palette(63, 63, 63, 63, 63, 63, 63, 63, 63, 2, 10);
  EXPECT_EQ(full[10], (std::array<std::uint8_t, 3>{69, 69, 69}));
}
