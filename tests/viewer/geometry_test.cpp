#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <numbers>
#include <random>
#include <vector>

#include "tests/support/reference_projection.h"
#include "tools/zmimport/scale_mesh.h"
#include "viewer/fixed_point.h"
#include "viewer/geometry.h"
#include "viewer/trig_tables.h"

using namespace zm::viewer;
using namespace zm::test_support;
using namespace zm::tools::zmimport;

TEST(TrigTables, EveryEntryIsTheRoundedSineAndCosine) {
  for (int i = 0; i < ANGLE_STEPS; ++i) {
    const long double a = 2 * std::numbers::pi_v<long double> * i / ANGLE_STEPS;
    EXPECT_EQ(sine_table[static_cast<std::size_t>(i)], std::llround(4096 * std::sin(a))) << i;
    EXPECT_EQ(cosine_table[static_cast<std::size_t>(i)], std::llround(4096 * std::cos(a))) << i;
  }
  struct entry {
    int index, sine, cosine;
  };
  // Literal values that do not depend on the maths library: step 64 is 45 degrees, where 4096 x
  // 0.70711 = 2896.3 is stored as 2896, and at step 1 the cosine 4095.7 rounds up to 4096.
  for (entry e : {entry{0, 0, 4096},
                  {1, 50, 4096},
                  {64, 2896, 2896},
                  {128, 4096, 0},
                  {256, 0, -4096},
                  {286, -1474, -3822},
                  {384, -4096, 0}}) {
    EXPECT_EQ(sine_table[static_cast<std::size_t>(e.index)], e.sine) << e.index;
    EXPECT_EQ(cosine_table[static_cast<std::size_t>(e.index)], e.cosine) << e.index;
  }
}

TEST(BuildRotation, MatricesOfKnownAngles) {
  struct example {
    int ax, ay, az;
    rotation_matrix m;
  };
  // Matrices are listed row by row. Step 448 is minus 45 degrees; the positive product there,
  // (2896 x 2896) >> 12 = 2047.56, becomes 2047, so equal magnitudes of opposite sign end up one
  // apart.
  const example examples[] = {
      {0, 0, 0, {4096, 0, 0, 0, 4096, 0, 0, 0, 4096}},
      {128, 0, 0, {4096, 0, 0, 0, 0, -4096, 0, 4096, 0}},
      {384, 286, 0, {-3822, 1474, 0, 0, 0, 4096, 1474, 3822, 0}},
      {0, 1, 0, {4096, 0, 50, 0, 4096, 0, -50, 0, 4096}},
      // The shifts round toward minus infinity: (-2896 x 2896) >> 12 = -2047.56 becomes -2048.
      {64, 0, 448, {2896, 2896, 0, -2048, 2047, -2896, -2048, 2047, 2896}},
  };
  for (const example& e : examples)
    EXPECT_EQ(build_rotation(e.ax, e.ay, e.az), e.m) << e.ax << " " << e.ay << " " << e.az;
}

TEST(TransformVertices, RotatesMovesAndProjects) {
  const rotation_matrix identity = build_rotation(0, 0, 0);
  struct example {
    rotation_matrix m;
    vec3 vertex, offset, view;
    screen_point screen;
  };
  // Screen x is 160 + X x 256 / Z and screen y is 100 - Y x 256 / Z, so view Y points up. In the
  // first example 100 x 256 / 300 = 85.3 is cut to 85, giving 245. With Z = 0 the undivided
  // product is used: 1 x 256 + 160 = 416 and 100 - 256 = -156.
  const example examples[] = {
      {identity, {100, 0, 0}, {0, 0, 300}, {100, 0, 300}, {245, 100}},
      {identity, {-300, 0, 0}, {0, 0, 512}, {-300, 0, 512}, {10, 100}},
      {identity, {1, 1, 0}, {0, 0, 0}, {1, 1, 0}, {416, -156}},  // Z = 0: no division
      {build_rotation(128, 0, 0), {0, 100, 0}, {0, 0, 0}, {0, 0, 100}, {160, 100}},
      // Quotients truncate toward zero: -256 / 300 is 0, not -1.
      {identity, {-1, -1, 0}, {0, 0, 300}, {-1, -1, 300}, {160, 100}},
      // The row sums shift toward minus infinity: (1 x -3822) >> 12 is -1.
      {build_rotation(0, 286, 0), {1, 0, 0}, {0, 0, 256}, {-1, 0, 256}, {159, 100}},
      // Only the low 16 bits of a screen point are kept: 200 x 256 / 1 + 160 = 51360.
      {identity, {200, 0, 1}, {0, 0, 0}, {200, 0, 1}, {-14176, 100}},
  };
  for (const example& e : examples) {
    vec3 view{};
    screen_point screen{};
    const std::uint8_t used = 1;
    transform_vertices(&e.vertex, &view, &screen, &used, 1, e.offset.x, e.offset.y, e.offset.z,
                       e.m);
    EXPECT_EQ(view, e.view) << e.vertex.x << " " << e.vertex.y << " " << e.vertex.z;
    EXPECT_EQ(screen, e.screen) << e.vertex.x << " " << e.vertex.y << " " << e.vertex.z;
  }
}

TEST(TransformVertices, ProjectionDividesAsTheIntegersDo) {
  // The view point straight from the offset, so x 256 and the divisor take any 32-bit value:
  // the extremes, the wrap of -2^31 / -1, divisors that leave quotients just off a whole
  // number, and random points over the whole range.
  struct point {
    std::int32_t x, y, z;
  };
  // -8388608 is -2^23, so times 256 it is exactly -2^31, the one numerator whose quotient by -1
  // does not fit in 32 bits.
  std::vector<point> points = {{-8388608, 8388607, -1},
                               {-8388608, -8388608, 1},
                               {8388607, 1, INT_MIN},
                               {INT_MAX, INT_MIN, INT_MAX},
                               {1, -1, 3},
                               {-2, 2, 3},
                               {1000, -1000, 7},
                               {-8388608, 8388607, 2}};
  std::mt19937 random(16);
  for (int k = 0; k < 200000; ++k) {
    // The second draw shifts the divisor by 0 to 31 bits to spread it over small and large
    // magnitudes; unshifted, nearly all divisors would be huge.
    const auto z = static_cast<std::int32_t>(random() >> (random() % 32));
    // Z = 0 takes the path without a division, whereas the expected value below divides by Z.
    if (z != 0)
      points.push_back({static_cast<std::int32_t>(random()), static_cast<std::int32_t>(random()),
                        (k & 1) ? z : -z});
  }
  const rotation_matrix identity = build_rotation(0, 0, 0);
  const vec3 origin{0, 0, 0};
  const std::uint8_t used = 1;
  for (const point& p : points) {
    vec3 view{};
    screen_point screen{};
    transform_vertices(&origin, &view, &screen, &used, 1, p.x, p.y, p.z, identity);
    const screen_point expected{low16(add32(div32(mul32(p.x, 256), p.z), SCREEN_CENTRE_X)),
                                low16(sub32(SCREEN_CENTRE_Y, div32(mul32(p.y, 256), p.z)))};
    ASSERT_EQ(screen, expected) << p.x << " " << p.y << " " << p.z;
  }
}

TEST(TransformVertices, UnusedVerticesKeepTheirEntries) {
  const vec3 vertices[2] = {{10, 20, 30}, {40, 50, 60}};
  vec3 view[2] = {{7, 7, 7}, {8, 8, 8}};
  screen_point screen[2] = {{1, 2}, {3, 4}};
  const std::uint8_t used[2] = {0, 1};
  // Entry 0 is marked unused and must keep its marker values; entry 1 is moved by the offset, 60 +
  // 100 = 160.
  transform_vertices(vertices, view, screen, used, 2, 0, 0, 100, build_rotation(0, 0, 0));
  EXPECT_EQ(view[0], (vec3{7, 7, 7}));
  EXPECT_EQ(screen[0], (screen_point{1, 2}));
  EXPECT_EQ(view[1], (vec3{40, 50, 160}));
}

TEST(RotateVector, TurnsAboutYThenXThenZ) {
  struct example {
    vec3 v;
    int a, b, c;
    vec3 expected;
  };
  // Only the mixed example turns about more than one axis, so it alone fixes the order of the
  // turns; a is the angle about X, b about Y and c about Z.
  const example examples[] = {
      {{0, 0, -512}, 0, 0, 0, {0, 0, -512}},          {{0, 0, -512}, 0, 128, 0, {-512, 0, 0}},
      {{0, 0, -512}, 127, 225, 511, {-197, -473, 5}},  // view_vector in the first frame
      {{0, -512, 0}, 128, 0, 0, {0, 0, -512}},        {{-512, 0, 0}, 0, 0, 128, {0, -512, 0}},
  };
  // Copied by value, because rotate_vector changes e.v in place and the examples are const.
  for (example e : examples) {
    rotate_vector(e.v, e.a, e.b, e.c);
    EXPECT_EQ(e.v, e.expected) << e.a << " " << e.b << " " << e.c;
  }
}

TEST(ScaledDot, ShiftsTheLow32BitsOfTheSum) {
  struct example {
    vec3 p, q;
    std::int32_t expected;
  };
  // The sum is shifted right by 9, so two vectors of length 512 give 512 times the cosine between
  // them: (512 x 512) >> 9 = 512.
  const example examples[] = {
      {{0, 0, -512}, {0, 0, -512}, 512},
      {{512, 0, 0}, {0, 512, 0}, 0},
      {{-1, 0, 0}, {1, 0, 0}, -1},                            // arithmetic shift
      {{0, 0, -511}, {0, 0, -1}, 0},                          // 511 >> 9
      {{65536, 0, 0}, {65536, 0, 0}, 0},                      // 2^32 keeps its low 32 bits: 0
      {{65536, 1024, 0}, {32768, 1024, 0}, -4194304 + 2048},  // 2^31 + 2^20 wraps negative
  };
  for (const example& e : examples) EXPECT_EQ(scaled_dot(e.p, e.q), e.expected);
}

namespace {

std::int64_t squared_length(std::int64_t x, std::int64_t y, std::int64_t z) {
  return x * x + y * y + z * z;
}

// The largest rotated z of a whole-unit vertex at most radius from the origin, with m.
std::int32_t farthest_z(const rotation_matrix& m, std::int32_t radius) {
  const double row = std::sqrt(double(squared_length(m[6], m[7], m[8])));
  std::int32_t best = INT_MIN;
  const auto near = [&](int axis) { return std::int32_t(std::lround(radius * m[axis] / row)); };
  for (std::int32_t dx = -3; dx <= 3; ++dx)
    for (std::int32_t dy = -3; dy <= 3; ++dy)
      for (std::int32_t dz = -3; dz <= 3; ++dz) {
        const vec3 v{near(6) + dx, near(7) + dy, near(8) + dz};
        if (squared_length(v.x, v.y, v.z) > std::int64_t(radius) * radius) continue;
        best = std::max(best, project_vertex(v, m, 0, 0, 0).z);
      }
  return best;
}

}  // namespace

TEST(BuildRotation, NoRowOfAnyAngleIsLongerThan4099AndAThird) {
  // Every matrix show can build: a rotated coordinate is at most 4099.69 / 4096 times the
  // vertex's distance from the origin.
  std::int64_t longest = 0;
  for (int ax = 0; ax < ANGLE_STEPS; ++ax)
    for (int ay = 0; ay < ANGLE_STEPS; ++ay)
      for (int az = 0; az < ANGLE_STEPS; ++az) {
        const rotation_matrix m = build_rotation(ax, ay, az);
        for (int row = 0; row < 9; row += 3)
          longest = std::max(longest, squared_length(m[row], m[row + 1], m[row + 2]));
      }
  EXPECT_EQ(longest, 16807424);  // 4099.69 squared, reached at (152, 28, 321)
  const rotation_matrix worst = build_rotation(152, 28, 321);
  EXPECT_EQ(squared_length(worst[6], worst[7], worst[8]), longest);
}

TEST(BuildRotation, DepthKeysStayBelow65536AtTheDefaultScaleOfZmimport) {
  // zmimport scales the farthest corner to 5459; rounded, it lies under 5460 from the
  // centre, and the distance vertex at 5460 sets depth_offset to 3 x 5460. A face's key sums
  // three corners' z, each at most the bound of the longest row.
  const std::int32_t radius = std::int32_t(LARGEST_EXACT_RADIUS) + 1;
  // A row's sum of products is at most radius x the row's length (Cauchy-Schwarz).
  const std::int64_t square = std::int64_t(radius) * radius * 16807424;
  auto products = static_cast<std::int64_t>(std::sqrt(double(square)));
  while (products * products > square) --products;
  while ((products + 1) * (products + 1) <= square) ++products;
  const std::int64_t bound = products / 4096;
  EXPECT_EQ(bound, 5464);
  EXPECT_LT(3 * (3 * radius + bound), 65536);
  EXPECT_LT(bound * 256, std::int64_t(INT32_MAX));  // the projection
  EXPECT_LT(products, std::int64_t(INT32_MAX));     // a row's sum of products
  // The worst matrix reaches the bound's neighbourhood ...
  const rotation_matrix worst = build_rotation(152, 28, 321);
  const std::int32_t z = farthest_z(worst, radius);
  EXPECT_LE(z, bound);
  EXPECT_LT(3 * (3 * radius + z), 65536);
  // ... and one unit more, a radius a target of 5460 could round to, wraps the key.
  const std::int32_t over = farthest_z(worst, radius + 1);
  EXPECT_GE(3 * (3 * (radius + 1) + over), 65536) << over;
}
