// The window's picture: where the frame goes in an area, the scaling against a plain two-stage
// reference (whole-pixel nearest upscale, then linear sampling), even rows, black borders.

#include "viewer/vga_picture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <random>
#include <string>

using namespace zm::viewer;

namespace {

struct frame_and_colours {
  std::vector<std::uint8_t> frame = std::vector<std::uint8_t>(SCREEN_BYTES);
  std::uint32_t colours[256] = {};
};

frame_and_colours random_frame(unsigned seed) {
  frame_and_colours f;
  std::mt19937 random(seed);
  palette_levels levels{};
  for (auto& entry : levels)
    for (auto& level : entry) level = static_cast<std::uint8_t>(random() % 64);
  vga_colour_table(levels, f.colours);
  // Blocks of a few pixels, so that both flat areas and edges are scaled.
  for (int y = 0; y < SCREEN_HEIGHT; ++y)
    for (int x = 0; x < SCREEN_WIDTH; ++x)
      f.frame[static_cast<std::size_t>(y * SCREEN_WIDTH + x)] =
          static_cast<std::uint8_t>((x / (1 + seed % 5) * 37 + y / (1 + seed % 3) * 101) % 256);
  return f;
}

std::vector<std::uint32_t> draw(const frame_and_colours& f, int width, int height) {
  vga_scaler scaler;
  vga_scaler_fit(scaler, width, height);
  std::vector<std::uint32_t> out(static_cast<std::size_t>(width) * height, 0x12345678u);
  vga_picture_draw(scaler, f.frame.data(), f.colours, out.data(), width * sizeof(std::uint32_t));
  return out;
}

int channel(std::uint32_t pixel, int c) { return static_cast<int>(pixel >> (16 - 8 * c) & 255); }

// Channel c of the area's pixel (x, y) by the plain two stages: the frame enlarged by the
// smallest whole factors that reach the rectangle, sampled linearly at the pixel's centre with
// the edges clamped.
double reference_channel(const frame_and_colours& f, const vga_rect& r, int x, int y, int c) {
  const int fx = std::max(1, (r.w + SCREEN_WIDTH - 1) / SCREEN_WIDTH);
  const int fy = std::max(1, (r.h + SCREEN_HEIGHT - 1) / SCREEN_HEIGHT);
  const int big_w = SCREEN_WIDTH * fx, big_h = SCREEN_HEIGHT * fy;
  const double u = (x - r.x + 0.5) * big_w / r.w - 0.5, v = (y - r.y + 0.5) * big_h / r.h - 0.5;
  const int u0 = static_cast<int>(std::floor(u)), v0 = static_cast<int>(std::floor(v));
  const double tu = u - u0, tv = v - v0;
  auto texel = [&](int i, int j) {
    i = std::clamp(i, 0, big_w - 1);
    j = std::clamp(j, 0, big_h - 1);
    return channel(f.colours[f.frame[static_cast<std::size_t>((j / fy) * SCREEN_WIDTH + i / fx)]],
                   c);
  };
  return (1 - tv) * ((1 - tu) * texel(u0, v0) + tu * texel(u0 + 1, v0)) +
         tv * ((1 - tu) * texel(u0, v0 + 1) + tu * texel(u0 + 1, v0 + 1));
}

TEST(VgaPicture, LargestCentredFourToThreeRectangle) {
  struct {
    int width, height;
    vga_rect expected;
  } cases[] = {
      {320, 240, {0, 0, 320, 240}},    {960, 720, {0, 0, 960, 720}},
      {1000, 600, {100, 0, 800, 600}}, {640, 1000, {0, 260, 640, 480}},
      {1001, 751, {0, 0, 1001, 750}},  {1, 1, {0, 0, 1, 1}},
      {1, 500, {0, 249, 1, 1}},
  };
  for (const auto& c : cases) {
    const vga_rect r = vga_picture_rect(c.width, c.height);
    EXPECT_TRUE(r.x == c.expected.x && r.y == c.expected.y && r.w == c.expected.w &&
                r.h == c.expected.h)
        << c.width << " x " << c.height << ": " << r.x << "," << r.y << " " << r.w << "x" << r.h;
  }
}

TEST(VgaPicture, ColourTableWidensEachLevel) {
  palette_levels levels{};
  levels[1] = {63, 1, 0};
  levels[255] = {32, 16, 8};
  std::uint32_t colours[256];
  vga_colour_table(levels, colours);
  EXPECT_EQ(colours[0], 0xFF000000u);
  EXPECT_EQ(colours[1], 0xFFFF0400u);
  EXPECT_EQ(colours[255], 0xFF824120u);
}

// Where the rows are a whole 6 pixels tall and the columns 5 wide (1600 x 1200), or 12 and 10,
// the picture is the frame enlarged, nothing blended.
TEST(VgaPicture, WholeFactorsEnlargeExactly) {
  const frame_and_colours f = random_frame(3);
  for (int k : {1, 2}) {
    const int width = 1600 * k, height = 1200 * k;
    const std::vector<std::uint32_t> out = draw(f, width, height);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x)
        ASSERT_EQ(
            out[static_cast<std::size_t>(y) * width + x],
            f.colours[f.frame[static_cast<std::size_t>(y / (6 * k) * SCREEN_WIDTH + x / (5 * k))]])
            << width << " x " << height << " at " << x << ", " << y;
  }
}

// Every size, 4:3 or not, large or smaller than the frame: within one and a half levels of the
// reference in every channel (weights in 1/256, each stage rounded), black outside the rectangle.
TEST(VgaPicture, MatchesTheTwoStageReference) {
  const std::pair<int, int> sizes[] = {{320, 240},  {960, 720}, {1000, 600}, {641, 481},
                                       {1280, 720}, {100, 75},  {7, 5},      {1, 1}};
  unsigned seed = 0;
  for (auto [width, height] : sizes) {
    const frame_and_colours f = random_frame(++seed);
    const std::vector<std::uint32_t> out = draw(f, width, height);
    const vga_rect r = vga_picture_rect(width, height);
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        const std::uint32_t pixel = out[static_cast<std::size_t>(y) * width + x];
        const std::string where = std::to_string(width) + " x " + std::to_string(height) + " at " +
                                  std::to_string(x) + ", " + std::to_string(y);
        ASSERT_EQ(pixel >> 24, 255u) << where;
        if (x < r.x || x >= r.x + r.w || y < r.y || y >= r.y + r.h) {
          ASSERT_EQ(pixel, 0xFF000000u) << where;
          continue;
        }
        for (int c = 0; c < 3; ++c)
          ASSERT_LE(std::abs(channel(pixel, c) - reference_channel(f, r, x, y, c)), 1.5)
              << where << " channel " << c;
      }
    }
  }
}

// Each row of the frame covers the same height in the picture (h / 200 rows of the area, to a
// tenth of a row) at the window's usual sizes, where a straight nearest stretch gives rows that
// differ by a whole row (3 and 4 at 720). Below 600 rows the linear stage spreads them more.
TEST(VgaPicture, EveryRowGetsTheSameHeight) {
  for (int height : {600, 720, 768, 1080, 1440}) {
    const int width = height * 4 / 3;
    for (int row : {0, 1, 2, 3, 57, 100, 198, 199}) {
      frame_and_colours f;
      f.colours[1] = 0xFFFFFFFFu;
      std::fill_n(f.frame.begin() + row * SCREEN_WIDTH, SCREEN_WIDTH, std::uint8_t{1});
      const std::vector<std::uint32_t> out = draw(f, width, height);
      double covered = 0;
      for (int y = 0; y < height; ++y)
        covered += channel(out[static_cast<std::size_t>(y) * width + width / 2], 1) / 255.0;
      EXPECT_NEAR(covered, height / 200.0, 0.1) << "row " << row << " at height " << height;
    }
  }
}

// Only the width's pixels of each row are written: the rest of a longer pitch stays as it was.
TEST(VgaPicture, WritesNothingBeyondTheWidth) {
  const frame_and_colours f = random_frame(9);
  constexpr int WIDTH = 401, HEIGHT = 300, PITCH_PIXELS = 420;
  vga_scaler scaler;
  vga_scaler_fit(scaler, WIDTH, HEIGHT);
  std::vector<std::uint32_t> out(PITCH_PIXELS * HEIGHT, 0x12345678u);
  vga_picture_draw(scaler, f.frame.data(), f.colours, out.data(), PITCH_PIXELS * 4);
  for (int y = 0; y < HEIGHT; ++y)
    for (int x = WIDTH; x < PITCH_PIXELS; ++x)
      ASSERT_EQ(out[static_cast<std::size_t>(y) * PITCH_PIXELS + x], 0x12345678u) << x << ", " << y;
  for (int y = 0; y < HEIGHT; ++y)
    ASSERT_EQ(out[static_cast<std::size_t>(y) * PITCH_PIXELS + WIDTH - 1] >> 24, 255u) << y;
}

}  // namespace
