// The triangle filler alone on random triangles of about 1, 20 and 1,300 pixels inside the
// drawable rectangle, with each span writer one by one and as a list, beside a flat fill of
// the same triangles (the same edges walked, each span one memset of a colour): ns per
// triangle and per pixel.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "viewer/display.h"
#include "viewer/phong.h"
#include "viewer/processor_paths.h"
#include "viewer/rasterizer.h"

using namespace zm::viewer;

namespace {

// Triangles of about the given area in pixels: a random corner, the two others at random
// directions whose spread gives that area, all kept inside the rectangle.
std::vector<triangle_corners> random_triangles(double area, int count) {
  std::mt19937 random(static_cast<std::uint32_t>(area * 10));
  std::uniform_real_distribution<double> unit(0, 1);
  const double reach = std::sqrt(2 * area);
  std::vector<triangle_corners> out;
  while (static_cast<int>(out.size()) < count) {
    const double x = unit(random) * (CLIP_RIGHT - reach) + reach / 2;
    const double y = unit(random) * (CLIP_BOTTOM - reach) + reach / 2;
    const double turn = unit(random) * 6.2832;
    triangle_corners t;
    for (int k = 0; k < 3; ++k) {
      const double angle = turn + k * 2.0944 + (unit(random) - 0.5);
      const double r = reach * 0.62 * (0.8 + 0.4 * unit(random));
      t[static_cast<std::size_t>(k)] = {
          static_cast<std::int16_t>(std::clamp(std::lround(x + r * std::cos(angle)), 0L, 255L)),
          static_cast<std::int16_t>(std::clamp(std::lround(y + r * std::sin(angle)), 0L, 199L)),
          static_cast<std::int16_t>(unit(random) * 255),
          static_cast<std::int16_t>(unit(random) * 255)};
    }
    out.push_back(t);
  }
  return out;
}

// A flat fill: the corners sorted by row, both edges walked in 16.16 fixed point, each span
// one memset.
void flat_fill(std::uint8_t* pixels, triangle_corners t, std::uint8_t colour) {
  std::sort(t.begin(), t.end(),
            [](const triangle_corner& a, const triangle_corner& b) { return a.y < b.y; });
  const triangle_corner &a = t[0], &c = t[1], &b = t[2];
  if (b.y == a.y) return;
  const std::int32_t long_step = ((b.x - a.x) << 16) / (b.y - a.y);
  std::int32_t x_long = a.x << 16;
  for (int part = 0; part < 2; ++part) {
    const triangle_corner& from = part == 0 ? a : c;
    const triangle_corner& to = part == 0 ? c : b;
    const std::int32_t rows = to.y - from.y;
    const std::int32_t step = rows > 0 ? ((to.x - from.x) << 16) / rows : 0;
    std::int32_t x_short = from.x << 16;
    for (std::int32_t y = from.y; y < to.y + part; ++y) {
      std::int32_t first = std::min(x_long, x_short) >> 16, last = std::max(x_long, x_short) >> 16;
      std::memset(pixels + y * SCREEN_WIDTH + first, colour,
                  static_cast<std::size_t>(last - first + 1));
      x_long += long_step;
      x_short += step;
    }
  }
}

struct triangle_set {
  std::vector<triangle_corners> triangles;
  double pixels_per_triangle = 0;
};

// The triangles and the pixels the filler writes for each on average (written pixels counted
// on a buffer cleared for each triangle).
const triangle_set& triangles_of(int area) {
  static std::vector<std::pair<int, triangle_set>> sets;
  for (auto& [a, set] : sets)
    if (a == area) return set;
  triangle_set set;
  set.triangles = random_triangles(area, 4096);
  std::vector<std::uint8_t> map(MAP_BYTES, 1), pixels(SCREEN_BYTES);
  double written = 0;
  for (const triangle_corners& t : set.triangles) {
    std::fill(pixels.begin(), pixels.end(), std::uint8_t{0});
    fill_triangle({pixels.data(), map.data()}, t);
    written += static_cast<double>(std::count(pixels.begin(), pixels.end(), 1));
  }
  set.pixels_per_triangle = written / static_cast<double>(set.triangles.size());
  sets.emplace_back(area, std::move(set));
  return sets.back().second;
}

void report(benchmark::State& bench, const triangle_set& set) {
  using benchmark::Counter;
  const double n = static_cast<double>(set.triangles.size());
  bench.counters["ns_per_triangle"] =
      Counter(n * 1e-9, Counter::kIsIterationInvariantRate | Counter::kInvert);
  bench.counters["ns_per_pixel"] = Counter(n * set.pixels_per_triangle * 1e-9,
                                           Counter::kIsIterationInvariantRate | Counter::kInvert);
  bench.counters["pixels"] = set.pixels_per_triangle;
}

// The plain paths but for the span set-up of argument 1 and the writer of argument 2 (each
// 0 plain, 1 SSE2, 2 AVX2); false, the benchmark skipped, where the build or processor lacks
// them.
bool use_paths_of(benchmark::State& bench, std::int64_t set_up, std::int64_t writer) {
  processor_paths paths = PLAIN_PATHS;
  paths.span_set_up = static_cast<path>(set_up);
  paths.span_writer = static_cast<path>(writer);
  if (use_paths(paths)) return true;
  bench.SkipWithError("the build or the processor lacks these paths");
  return false;
}

// A map of random cells, the same in every benchmark.
std::vector<std::uint8_t> random_map() {
  std::vector<std::uint8_t> map(MAP_BYTES);
  std::mt19937 random(5);
  for (std::uint8_t& cell : map) cell = static_cast<std::uint8_t>(random());
  return map;
}

// Arguments: the area, then the span writer.
void BM_Filler(benchmark::State& bench) {
  if (!use_paths_of(bench, 0, bench.range(1))) return;
  const triangle_set& set = triangles_of(static_cast<int>(bench.range(0)));
  const std::vector<std::uint8_t> map = random_map();
  std::vector<std::uint8_t> pixels(SCREEN_BYTES, 0);
  const render_target target{pixels.data(), map.data()};
  for (auto _ : bench) {
    for (const triangle_corners& t : set.triangles) fill_triangle(target, t);
    benchmark::DoNotOptimize(pixels.data());
    benchmark::ClobberMemory();
  }
  report(bench, set);
}

// The same triangles handed over as one list, as a frame hands over its faces (one by one, four
// or eight set up at a time). Arguments: the area, the span set-up, the span writer.
void BM_FillerList(benchmark::State& bench) {
  if (!use_paths_of(bench, bench.range(1), bench.range(2))) return;
  const triangle_set& set = triangles_of(static_cast<int>(bench.range(0)));
  const std::vector<std::uint8_t> map = random_map();
  std::vector<std::uint8_t> pixels(SCREEN_BYTES, 0);
  std::vector<std::int32_t> order(set.triangles.size());
  for (std::size_t n = 0; n < order.size(); ++n) order[n] = static_cast<std::int32_t>(n);
  for (auto _ : bench) {
    draw_triangles({pixels.data(), map.data()}, set.triangles.data(), order.data(),
                   static_cast<int>(order.size()));
    benchmark::DoNotOptimize(pixels.data());
    benchmark::ClobberMemory();
  }
  report(bench, set);
}

void BM_FlatFill(benchmark::State& bench) {
  const triangle_set& set = triangles_of(static_cast<int>(bench.range(0)));
  std::vector<std::uint8_t> pixels(SCREEN_BYTES, 0);
  std::uint8_t colour = 0;
  for (auto _ : bench) {
    for (const triangle_corners& t : set.triangles) flat_fill(pixels.data(), t, ++colour);
    benchmark::DoNotOptimize(pixels.data());
    benchmark::ClobberMemory();
  }
  report(bench, set);
}

}  // namespace

BENCHMARK(BM_FlatFill)->ArgName("area")->Arg(1)->Arg(20)->Arg(1300);
// Paths as numbers: 0 plain, 1 SSE2, 2 AVX2.
BENCHMARK(BM_Filler)->ArgNames({"area", "writer"})->ArgsProduct({{1, 20, 1300}, {0, 2}});
BENCHMARK(BM_FillerList)
    ->ArgNames({"area", "set_up", "writer"})
    ->ArgsProduct({{1, 20, 1300}, {0, 1, 2}, {0, 2}});
