// The filler and clipper against the plain reference on random triangles of every kind the
// viewer meets or could meet: thin and tiny ones as on a fine mesh, slivers, flat and
// collinear ones, a pixel or none on an edge of the drawable rectangle, big ones, ones reaching
// past one or all four edges of the drawable rectangle and ones with corners anywhere on the
// 16-bit plane, with map coordinates that wrap.
// ZM_RANDOM_TRIANGLES sets the count (a local run takes millions).

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/path_cases.h"
#include "tests/viewer/reference_rasterizer.h"
#include "viewer/display.h"
#include "viewer/phong.h"
#include "viewer/rasterizer.h"

using namespace zm::viewer;
using namespace zm::test_support;

namespace {

struct tri {
  std::int16_t x[3], y[3], u[3], v[3];
};

std::string describe(const tri& t) {
  std::ostringstream out;
  for (int k = 0; k < 3; ++k)
    out << "(" << t.x[k] << ", " << t.y[k] << "; " << t.u[k] << ", " << t.v[k] << ") ";
  return out.str();
}

class triangle_source {
 public:
  explicit triangle_source(std::uint64_t seed) : random_(seed) {}

  tri next() {
    tri t{};
    const int kind = pick(0, 99);
    if (kind < 30) {
      around(t, 12);  // thin, as on a fine mesh
    } else if (kind < 45) {
      around(t, 2);  // a pixel or two
    } else if (kind < 55) {
      for (int k = 0; k < 3; ++k) corner(t, k, pick(0, 255), pick(0, 199));
    } else if (kind < 65) {
      sliver(t);
    } else if (kind < 72) {
      degenerate(t);
    } else if (kind < 86) {
      for (int k = 0; k < 3; ++k) corner(t, k, pick(-300, 560), pick(-300, 500));
    } else if (kind < 92) {
      for (int k = 0; k < 3; ++k) corner(t, k, pick(-32768, 32767), pick(-32768, 32767));
    } else if (kind < 94) {
      tiny_at_edge(t);
    } else if (kind < 97) {
      // Around the whole rectangle: crosses all four edges.
      corner(t, 0, pick(-20000, -1), pick(-20000, -1));
      corner(t, 1, pick(256, 20000), pick(-2000, 400));
      corner(t, 2, pick(-2000, 400), pick(200, 20000));
    } else {
      for (int k = 0; k < 3; ++k) corner(t, k, pick(-80, 335), pick(-80, 279));
    }
    map_coordinates(t);
    if (pick(0, 1) == 0) rotate_corners(t);
    return t;
  }

 private:
  int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
  static std::int16_t s16(int value) { return static_cast<std::int16_t>(value); }
  void corner(tri& t, int k, int x, int y) {
    t.x[k] = s16(x);
    t.y[k] = s16(y);
  }
  void around(tri& t, int reach) {
    const int x = pick(0, 255), y = pick(0, 199);
    for (int k = 0; k < 3; ++k)
      corner(t, k, std::clamp(x + pick(-reach, reach), 0, 255),
             std::clamp(y + pick(-reach, reach), 0, 199));
  }
  void sliver(tri& t) {
    // Two corners far apart, the third within a pixel or two of the line between them.
    const int x0 = pick(0, 255), y0 = pick(0, 199), x1 = pick(0, 255), y1 = pick(0, 199);
    const int s = pick(0, 64);
    const int x2 = x0 + (x1 - x0) * s / 64 + pick(-2, 2),
              y2 = y0 + (y1 - y0) * s / 64 + pick(-2, 2);
    corner(t, 0, x0, y0);
    corner(t, 1, x1, y1);
    corner(t, 2, std::clamp(x2, 0, 255), std::clamp(y2, 0, 199));
  }
  // A pixel or none (or a sliver a few pixels long) on or just across an edge or a corner of
  // the drawable rectangle.
  void tiny_at_edge(tri& t) {
    const int xs[] = {0, CLIP_RIGHT, pick(0, CLIP_RIGHT)},
              ys[] = {0, CLIP_BOTTOM, pick(0, CLIP_BOTTOM)};
    const int x = xs[pick(0, 2)], y = ys[pick(0, x == xs[2] ? 1 : 2)];
    // One time in three the third corner is drawn out along a row, one in three along a column.
    const int sliver = pick(0, 2), reach = pick(-6, 6);
    const int long_x = sliver == 0 ? reach : 0, long_y = sliver == 1 ? reach : 0;
    for (int k = 0; k < 2; ++k) corner(t, k, x + pick(-1, 1), y + pick(-1, 1));
    corner(t, 2, x + pick(-1, 1) + long_x, y + pick(-1, 1) + long_y);
  }
  void degenerate(tri& t) {
    const int x = pick(0, 255), y = pick(0, 199);
    switch (pick(0, 2)) {
      case 0:  // one row
        for (int k = 0; k < 3; ++k) corner(t, k, pick(0, 255), y);
        break;
      case 1:  // one column
        for (int k = 0; k < 3; ++k) corner(t, k, x, pick(0, 199));
        break;
      default:  // two corners equal
        corner(t, 0, x, y);
        corner(t, 1, x, y);
        corner(t, 2, pick(0, 255), pick(0, 199));
    }
  }
  void map_coordinates(tri& t) {
    const int kind = pick(0, 3);
    for (int k = 0; k < 3; ++k) {
      if (kind == 0) {  // extremes: steep gradients that wrap within a span
        t.u[k] = s16(pick(0, 1) * 255);
        t.v[k] = s16(pick(0, 1) * 255);
      } else if (kind == 1) {  // nearly constant
        t.u[k] = s16(100 + pick(0, 2));
        t.v[k] = s16(200 + pick(0, 2));
      } else {
        t.u[k] = s16(pick(0, 255));
        t.v[k] = s16(pick(0, 255));
      }
    }
  }
  static void rotate_corners(tri& t) {
    std::rotate(t.x, t.x + 1, t.x + 3);
    std::rotate(t.y, t.y + 1, t.y + 3);
    std::rotate(t.u, t.u + 1, t.u + 3);
    std::rotate(t.v, t.v + 1, t.v + 3);
  }
  std::mt19937_64 random_;
};

bool inside(const tri& t) {
  for (int k = 0; k < 3; ++k)
    if (t.x[k] < 0 || t.x[k] > 255 || t.y[k] < 0 || t.y[k] > 199) return false;
  return true;
}

reference_vertex ref(const tri& t, int k) { return {t.x[k], t.y[k], t.u[k], t.v[k]}; }

void draw_viewer(std::uint8_t* pixels, const std::uint8_t* map, const tri& t, bool direct) {
  const render_target target{pixels, map};
  triangle_corners corners;
  for (int k = 0; k < 3; ++k) corners[k] = {t.x[k], t.y[k], t.u[k], t.v[k]};
  if (direct)
    fill_triangle(target, corners);
  else
    draw_clipped_triangle(target, corners);
}

void draw_reference(std::uint8_t* pixels, const std::uint8_t* map, const tri& t, bool direct) {
  if (direct)
    reference_fill_triangle(pixels, map, ref(t, 0), ref(t, 1), ref(t, 2));
  else
    reference_draw_clipped_triangle(pixels, map, ref(t, 0), ref(t, 1), ref(t, 2));
}

long triangle_count() {
  if (const char* text = std::getenv("ZM_RANDOM_TRIANGLES")) return std::atol(text);
  return 60000;
}

}  // namespace

namespace {

// A map of random intensities 1 to 63.
std::vector<std::uint8_t> random_map(std::uint32_t seed) {
  std::vector<std::uint8_t> map(MAP_BYTES);
  std::mt19937 fill(seed);
  for (std::uint8_t& cell : map) cell = static_cast<std::uint8_t>(fill() % 63 + 1);
  return map;
}

void compare_random_triangles() {
  const std::vector<std::uint8_t> map = random_map(7);
  // Triangles pile up on one buffer per side, compared after every batch; a difference is
  // then pinned to its triangle by drawing the batch again one by one.
  std::vector<std::uint8_t> mine(SCREEN_BYTES, 0), theirs(SCREEN_BYTES, 0);
  triangle_source source(20261222);
  constexpr int BATCH = 64;
  const long count = triangle_count();
  std::vector<tri> batch;
  std::vector<bool> direct;
  for (long done = 0; done < count; done += BATCH) {
    batch.clear();
    direct.clear();
    const std::vector<std::uint8_t> start = mine;
    for (int k = 0; k < BATCH; ++k) {
      batch.push_back(source.next());
      // Triangles inside the rectangle go half of the time straight to fill_triangle.
      direct.push_back(inside(batch.back()) && (k & 1));
      draw_viewer(mine.data(), map.data(), batch.back(), direct.back());
      draw_reference(theirs.data(), map.data(), batch.back(), direct.back());
    }
    if (mine == theirs) continue;
    std::vector<std::uint8_t> a = start, b = start;
    for (int k = 0; k < BATCH; ++k) {
      draw_viewer(a.data(), map.data(), batch[static_cast<std::size_t>(k)], direct[k]);
      draw_reference(b.data(), map.data(), batch[static_cast<std::size_t>(k)], direct[k]);
      ASSERT_EQ(a, b) << (direct[k] ? "fill_triangle " : "draw_clipped_triangle ")
                      << describe(batch[static_cast<std::size_t>(k)]);
    }
    FAIL() << "batch differs, but no triangle alone";
  }
  // Nothing is ever drawn right of column 255.
  for (int y = 0; y < SCREEN_HEIGHT; ++y)
    for (int x = 256; x < SCREEN_WIDTH; ++x)
      ASSERT_EQ(mine[static_cast<std::size_t>(y * SCREEN_WIDTH + x)], 0);
}

// The pixels of corners[order[0]] to corners[order[count - 1]] drawn by draw_triangles (mine)
// and by the reference one by one (theirs), from the same start.
void draw_list(std::vector<std::uint8_t>& mine, std::vector<std::uint8_t>& theirs,
               const std::uint8_t* map, const std::vector<tri>& list,
               const std::vector<std::int32_t>& order, int count) {
  std::vector<triangle_corners> corners;
  for (const tri& t : list)
    corners.push_back({{{t.x[0], t.y[0], t.u[0], t.v[0]},
                        {t.x[1], t.y[1], t.u[1], t.v[1]},
                        {t.x[2], t.y[2], t.u[2], t.v[2]}}});
  draw_triangles({mine.data(), map}, corners.data(), order.data(), count);
  for (int n = 0; n < count; ++n)
    draw_reference(theirs.data(), map,
                   list[static_cast<std::size_t>(order[static_cast<std::size_t>(n)])], false);
}

// Lists of every length up to 67 (so every remainder after the groups of four or eight),
// drawn in a random order that may repeat a triangle, as the viewer's depth order hands them
// over.
void compare_random_lists() {
  const std::vector<std::uint8_t> map = random_map(11);
  std::vector<std::uint8_t> mine(SCREEN_BYTES, 0), theirs(SCREEN_BYTES, 0);
  triangle_source source(20261226);
  std::mt19937 random(3);
  for (long done = 0; done < triangle_count();) {
    const int count = static_cast<int>(random() % 68);
    std::vector<tri> list;
    std::vector<std::int32_t> order;
    for (int n = 0; n < count; ++n) list.push_back(source.next());
    for (int n = 0; n < count; ++n)
      order.push_back(static_cast<std::int32_t>(random() % static_cast<unsigned>(count)));
    done += count;
    const std::vector<std::uint8_t> start = mine;
    draw_list(mine, theirs, map.data(), list, order, count);
    if (mine == theirs) continue;
    // The shortest part of the list that differs ends with the triangle at fault.
    for (int part = 1; part <= count; ++part) {
      std::vector<std::uint8_t> a = start, b = start;
      draw_list(a, b, map.data(), list, order, part);
      ASSERT_EQ(a, b)
          << "triangle " << part - 1 << " of a list of " << count << ": "
          << describe(list[static_cast<std::size_t>(order[static_cast<std::size_t>(part - 1)])]);
    }
    FAIL() << "the list differs, but none of its beginnings";
  }
}

}  // namespace

// Every path the build and processor have draws the same pixels as the reference, triangle by
// triangle and as lists.
TEST(RasterizerReference, RandomTrianglesDrawTheSamePixels) {
  on_each_path([&](const processor_paths&) {
    ASSERT_NO_FATAL_FAILURE(compare_random_triangles());
    ASSERT_NO_FATAL_FAILURE(compare_random_lists());
  });
}
