#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <utility>
#include <vector>

#include "tests/support/path_cases.h"
#include "viewer/display.h"
#include "viewer/phong.h"
#include "viewer/rasterizer.h"
#include "viewer/small_division.h"

using namespace zm::viewer;
using namespace zm::test_support;

namespace {

constexpr std::uint8_t UNTOUCHED = 0xAA;

// A back buffer that shows which pixels were written, and a map whose cell is its column
// (the v coordinate) or its row (u).
struct canvas {
  std::vector<std::uint8_t> pixels = std::vector<std::uint8_t>(SCREEN_BYTES, UNTOUCHED);
  std::vector<std::uint8_t> map = std::vector<std::uint8_t>(MAP_BYTES);

  explicit canvas(bool by_column = true) {
    for (int r = 0; r < 256; ++r)
      for (int c = 0; c < 256; ++c)
        map[static_cast<std::size_t>(r * 256 + c)] = static_cast<std::uint8_t>(by_column ? c : r);
  }
  render_target target() { return {pixels.data(), map.data()}; }
  int at(int x, int y) const { return pixels[static_cast<std::size_t>(y * SCREEN_WIDTH + x)]; }
  std::set<std::pair<int, int>> written() const {
    std::set<std::pair<int, int>> out;
    for (int y = 0; y < SCREEN_HEIGHT; ++y)
      for (int x = 0; x < SCREEN_WIDTH; ++x)
        if (at(x, y) != UNTOUCHED) out.insert({x, y});
    return out;
  }
  // The values of row y from column first to last.
  std::vector<int> row(int y, int first, int last) const {
    std::vector<int> out;
    for (int x = first; x <= last; ++x) out.push_back(at(x, y));
    return out;
  }
};

struct tri {
  std::int16_t x0, y0, x1, y1, x2, y2, u0, v0, u1, v1, u2, v2;
};

void clipped(canvas& c, const tri& t) {
  draw_clipped_triangle(
      c.target(), {{{t.x0, t.y0, t.u0, t.v0}, {t.x1, t.y1, t.u1, t.v1}, {t.x2, t.y2, t.u2, t.v2}}});
}
void filled(canvas& c, const tri& t) {
  fill_triangle(c.target(),
                {{{t.x0, t.y0, t.u0, t.v0}, {t.x1, t.y1, t.u1, t.v1}, {t.x2, t.y2, t.u2, t.v2}}});
}

}  // namespace

TEST(FillTriangle, BothEndsDrawnAndTheMiddleRowTwice) {
  // Middle corner (4, 4) left of the long edge from (0, 0) to (20, 8); v runs 0, 40, 0.
  canvas c;
  filled(c, {0, 0, 4, 4, 20, 8, 0, 0, 0, 40, 0, 0});
  EXPECT_EQ(c.row(0, 0, 1), (std::vector<int>{0, UNTOUCHED}));  // the top row: one pixel
  // Row 4 is drawn by the upper part (columns 3 to 9), then again by the lower part from the
  // middle corner exactly (columns 4 to 9), whose values win; column 3 keeps the first ones.
  EXPECT_EQ(c.row(4, 2, 10), (std::vector<int>{UNTOUCHED, 32, 40, 34, 28, 22, 17, 11, UNTOUCHED}));
  EXPECT_EQ(c.row(8, 16, 19), (std::vector<int>{UNTOUCHED, 8, 2, UNTOUCHED}));  // the bottom row
  for (int x = 0; x < SCREEN_WIDTH; ++x) EXPECT_EQ(c.at(x, 9), UNTOUCHED);
}

TEST(FillTriangle, MapCoordinatesWrapAroundTheMap) {
  // In row 3 of the triangle above, v steps from 24 down past 0: the last pixel reads 251.
  canvas c;
  filled(c, {0, 0, 4, 4, 20, 8, 0, 0, 0, 40, 0, 0});
  EXPECT_EQ(c.row(3, 1, 8), (std::vector<int>{UNTOUCHED, 24, 18, 12, 6, 1, 251, UNTOUCHED}));
}

TEST(FillTriangle, FlatAndCollinearTriangles) {
  canvas flat;
  filled(flat, {10, 5, 20, 5, 15, 5, 0, 0, 0, 0, 0, 0});
  EXPECT_TRUE(flat.written().empty());
  // Corners on one line draw a thin, broken line: row 12 comes from the lower part only and
  // the last row stops at column 13.
  canvas line;
  filled(line, {10, 10, 12, 12, 14, 14, 0, 0, 0, 0, 0, 0});
  const std::set<std::pair<int, int>> expected = {{10, 10}, {11, 11}, {12, 12},
                                                  {12, 13}, {13, 13}, {13, 14}};
  EXPECT_EQ(line.written(), expected);
}

TEST(DrawClippedTriangle, InsideTrianglesAreFilledDirectly) {
  const tri t{3, 190, 255, 0, 0, 199, 0, 10, 255, 200, 128, 0};
  canvas a, b;
  clipped(a, t);
  filled(b, t);
  EXPECT_EQ(a.pixels, b.pixels);
  EXPECT_FALSE(a.written().empty());
}

TEST(DrawClippedTriangle, CutAtTheBoundariesIntoAFan) {
  struct example {
    const char* what;
    tri triangle;
    std::vector<tri> fan;  // the triangles the clipped polygon is filled as, in order
  };
  const std::vector<example> examples = {
      {"corner at x = 300",
       {200, 50, 300, 50, 200, 100, 0, 0, 100, 0, 0, 0},
       {{200, 50, 255, 50, 255, 72, 0, 0, 55, 0, 55, 0},
        {200, 50, 255, 72, 200, 100, 0, 0, 55, 0, 0, 0}}},
      {"corner above row 0",
       {100, -20, 150, 30, 50, 30, 0, 0, 0, 0, 0, 0},
       {{80, 0, 120, 0, 150, 30, 0, 0, 0, 0, 0, 0}, {80, 0, 150, 30, 50, 30, 0, 0, 0, 0, 0, 0}}},
      {"corner below row 199",
       {100, 220, 150, 170, 50, 170, 0, 0, 0, 0, 0, 0},
       {{79, 199, 121, 199, 150, 170, 0, 0, 0, 0, 0, 0},
        {79, 199, 150, 170, 50, 170, 0, 0, 0, 0, 0, 0}}},
  };
  for (const example& e : examples) {
    canvas a, b;
    clipped(a, e.triangle);
    for (const tri& t : e.fan) filled(b, t);
    EXPECT_EQ(a.pixels, b.pixels) << e.what;
    EXPECT_FALSE(a.written().empty()) << e.what;
  }
}

TEST(DrawClippedTriangle, NothingOutsideTheDrawableRectangle) {
  const tri triangles[] = {
      {-50, 10, -10, 20, -30, 90, 0, 0, 0, 0, 0, 0},                // wholly left of column 0
      {260, 10, 319, 20, 300, 90, 0, 0, 0, 0, 0, 0},                // wholly right of 255
      {-32768, -32768, 32767, 0, -32768, 32767, 9, 9, 9, 9, 9, 9},  // covers the whole screen
      {100, -500, 400, 100, 100, 700, 1, 2, 3, 4, 5, 6},
  };
  for (const tri& t : triangles) {
    canvas c;
    clipped(c, t);
    for (const auto& [x, y] : c.written()) EXPECT_LE(x, 255) << x << ", " << y;
  }
  canvas left;
  clipped(left, triangles[0]);
  EXPECT_TRUE(left.written().empty());
  canvas whole;
  clipped(whole, triangles[2]);
  EXPECT_EQ(whole.at(0, 0), 9);
  EXPECT_EQ(whole.at(255, 199), 9);
  EXPECT_EQ(whole.at(128, 100), 9);
}

TEST(DivideSmall, EqualsTruncatingDivision) {
  // Every divisor the filler uses, with every numerator up to 2^17 of either sign, and the
  // operands beyond the reciprocal's range, which take the ordinary division.
  for (std::int32_t d = 1; d <= SMALL_DIVISOR_LIMIT; ++d) {
    for (std::int32_t n = 0; n <= (1 << 17); ++n) {
      ASSERT_EQ(divide_small(n, d), n / d) << n << " / " << d;
      ASSERT_EQ(divide_small(-n, d), -n / d) << -n << " / " << d;
    }
    for (std::int32_t n : {(1 << 23) - 1, 1 << 23, 123456789, INT32_MAX, INT32_MIN, -(1 << 23)})
      ASSERT_EQ(divide_small(n, d), n / d) << n << " / " << d;
  }
  for (std::int32_t d : {513, 1000, 65536, INT32_MAX})
    for (std::int32_t n : {0, 1, -1, 65280, -65280, INT32_MIN, INT32_MAX})
      EXPECT_EQ(divide_small(n, d), n / d) << n << " / " << d;
}

TEST(DivideInRange, EqualsTruncatingDivisionOverItsRange) {
  // Every divisor, every numerator up to 2^17 of either sign (all the corner differences x 256
  // of x and of map coordinates 0 to 255), the top of the range, and multiples of the divisor
  // and their neighbours in between, where a reciprocal that is a little off would show.
  constexpr std::int32_t TOP = 1 << 26;
  for (std::int32_t d = 1; d <= SMALL_DIVISOR_LIMIT; ++d) {
    for (std::int32_t n = 0; n <= (1 << 17); ++n) {
      ASSERT_EQ(divide_in_range(n, d), n / d) << n << " / " << d;
      ASSERT_EQ(divide_in_range(-n, d), -n / d) << -n << " / " << d;
    }
    for (std::int32_t n = TOP - 4 * d; n <= TOP; ++n) {
      ASSERT_EQ(divide_in_range(n, d), n / d) << n << " / " << d;
      ASSERT_EQ(divide_in_range(-n, d), -n / d) << -n << " / " << d;
    }
    for (std::int32_t k = (1 << 17) / d; k <= TOP / d; k += 1 + k / 64)
      for (std::int32_t n : {k * d - 1, k * d, k * d + 1})
        if (n <= TOP) {
          ASSERT_EQ(divide_in_range(n, d), n / d) << n << " / " << d;
          ASSERT_EQ(divide_in_range(-n, d), -n / d) << -n << " / " << d;
        }
  }
}

// A list is drawn four or eight triangles at a time, whichever of them has a corner just inside
// or just outside the drawable rectangle (on the edge of the 16-bit plane too), and a flat one.
TEST(DrawTriangles, EachLaneOnAndAcrossTheBoundariesAsOneByOne) {
  const triangle_corner around[] = {{-1, 50, 0, 0},      {0, 50, 0, 0},      {255, 50, 0, 0},
                                    {256, 50, 0, 0},     {100, -1, 0, 0},    {100, 0, 0, 0},
                                    {100, 199, 0, 0},    {100, 200, 0, 0},   {255, 199, 0, 0},
                                    {256, 200, 0, 0},    {-32768, 50, 0, 0}, {32767, 199, 0, 0},
                                    {100, -32768, 0, 0}, {0, 32767, 0, 0}};
  const triangle_corners plain = {{{20, 30, 10, 200}, {90, 70, 250, 20}, {40, 120, 128, 128}}};
  const triangle_corners flat = {{{20, 30, 10, 200}, {90, 30, 250, 20}, {40, 30, 128, 128}}};
  on_each_path([&](const processor_paths&) {
    for (const triangle_corner& corner : around)
      for (int lane = 0; lane < 8; ++lane)
        for (int which = 0; which < 3; ++which) {
          std::vector<triangle_corners> list(9, plain);
          list[8] = flat;
          triangle_corners& odd = list[static_cast<std::size_t>(lane)];
          odd[static_cast<std::size_t>(which)] = corner;
          odd[static_cast<std::size_t>((which + 1) % 3)].y = 199;
          odd[static_cast<std::size_t>(which)].u = 255;
          const std::vector<std::int32_t> order = {0, 1, 2, 3, 4, 5, 6, 7, 8, 1};
          canvas a, b;
          draw_triangles(a.target(), list.data(), order.data(), 10);
          for (std::int32_t n : order)
            draw_clipped_triangle(b.target(), list[static_cast<std::size_t>(n)]);
          ASSERT_EQ(a.pixels, b.pixels) << corner.x << ", " << corner.y << " in lane " << lane;
        }
  });
}
