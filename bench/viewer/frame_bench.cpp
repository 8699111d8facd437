// The viewer's frame pipeline without presenting: everything a frame does into the back buffer
// (reference vectors, culling, rotation and projection, depth order, triangles) plus the clear,
// on objects made in code. Each is reported beside the floor, one clear and one copy of the
// 64000-byte buffer, measured in the same run.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <vector>

#include "common/console.h"
#include "format/shape_objects.h"
#include "viewer/display.h"
#include "viewer/display_headless.h"
#include "viewer/frame_loop.h"
#include "viewer/load_object.h"
#include "viewer/processor_paths.h"
#include "viewer/rasterizer.h"
#include "viewer/visibility.h"

using namespace zm::common;
using namespace zm::format;
using namespace zm::viewer;

namespace {

// Seconds for one clear and one copy of the back buffer, the least a frame can cost.
double floor_seconds() {
  static const double seconds = [] {
    std::vector<std::uint8_t> back(SCREEN_BYTES, 1), screen(SCREEN_BYTES, 0);
    double best = 1e9;
    for (int round = 0; round < 20; ++round) {
      const auto start = std::chrono::steady_clock::now();
      constexpr int N = 2000;
      for (int i = 0; i < N; ++i) {
        std::memset(back.data(), 0, SCREEN_BYTES);
        benchmark::DoNotOptimize(back.data());
        std::memcpy(screen.data(), back.data(), SCREEN_BYTES);
        benchmark::DoNotOptimize(screen.data());
        benchmark::ClobberMemory();
      }
      const std::chrono::duration<double> d = std::chrono::steady_clock::now() - start;
      best = std::min(best, d.count() / N);
    }
    return best;
  }();
  return seconds;
}

void start(show_state& state, const zm_object& object) {
  console_open(console_mode::capture);
  headless_reset();
  load_object_bytes(write_zm_object(object), state.object);
  start_after_loading(state);
}

// Visible triangles and covered pixels per frame, averaged over the 512 frames of a cycle.
struct frame_work {
  double triangles = 0, pixels = 0;
};

frame_work measure_work(show_state& state) {
  frame_work work;
  for (int frame = 0; frame < 512; ++frame) {
    draw_frame(state);
    work.triangles += state.visible_count;
    for (std::uint8_t p : state.back_buffer) work.pixels += p != 0;
    clear_frame(state);
    advance_angles(state);
  }
  work.triangles /= 512;
  work.pixels /= 512;
  return work;
}

void frame_pipeline(benchmark::State& bench, const zm_object& object) {
  use_paths(bench.range(0) == 0 ? PLAIN_PATHS : best_paths());
  show_state state;
  start(state, object);
  const frame_work work = measure_work(state);
  reset_frame_loop(state);
  for (auto _ : bench) {
    draw_frame(state);
    clear_frame(state);
    benchmark::DoNotOptimize(state.back_buffer.data());
    advance_angles(state);
  }
  using benchmark::Counter;
  bench.counters["fps"] = Counter(1, Counter::kIsIterationInvariantRate);
  bench.counters["floor_fps"] = 1.0 / floor_seconds();
  // Time per frame over the floor's time per frame, filled in after the run by the rate.
  bench.counters["x_floor"] =
      Counter(floor_seconds(), Counter::kIsIterationInvariantRate | Counter::kInvert);
  bench.counters["ns_per_triangle"] =
      Counter(work.triangles * 1e-9, Counter::kIsIterationInvariantRate | Counter::kInvert);
  bench.counters["ns_per_pixel"] =
      Counter(work.pixels * 1e-9, Counter::kIsIterationInvariantRate | Counter::kInvert);
  bench.counters["triangles"] = work.triangles;
  bench.counters["pixels"] = work.pixels;
}

void BM_Floor_ClearAndCopy(benchmark::State& bench) {
  std::vector<std::uint8_t> back(SCREEN_BYTES, 1), screen(SCREEN_BYTES, 0);
  for (auto _ : bench) {
    std::memset(back.data(), 0, SCREEN_BYTES);
    benchmark::DoNotOptimize(back.data());
    std::memcpy(screen.data(), back.data(), SCREEN_BYTES);
    benchmark::DoNotOptimize(screen.data());
    benchmark::ClobberMemory();
  }
  bench.counters["fps"] = benchmark::Counter(1, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_Frame_Cube(benchmark::State& bench) { frame_pipeline(bench, cube_object(50)); }
void BM_Frame_Sphere2000(benchmark::State& bench) {
  frame_pipeline(bench, sphere_object(100, 40, 26));
}
void BM_Frame_Torus30000(benchmark::State& bench) {
  frame_pipeline(bench, sample_torus_object(70, 30, 150, 100));
}

// A frame's stages before the triangles (culling, rotation and projection, depth keys and
// order) alone, the records left undrawn, beside the floor; argument 0 plain or 1 the best
// paths.
void face_stages(benchmark::State& bench, const zm_object& object) {
  use_paths(bench.range(0) == 0 ? PLAIN_PATHS : best_paths());
  show_state state;
  start(state, object);
  for (auto _ : bench) {
    prepare_frame(state);
    benchmark::DoNotOptimize(state.object.draw_order.data());
    benchmark::ClobberMemory();
    advance_angles(state);
  }
  using benchmark::Counter;
  bench.counters["x_floor"] =
      Counter(floor_seconds(), Counter::kIsIterationInvariantRate | Counter::kInvert);
  bench.counters["ns_per_face"] = Counter(state.object.face_count * 1e-9,
                                          Counter::kIsIterationInvariantRate | Counter::kInvert);
}

// One of the stages alone on the torus's first frame, repeated: 0 culling, 1 rotation,
// projection and map coordinates, 2 depth keys and triangles, 3 the depth sort; on the path
// of argument 1 (0 plain, 1 SSE2, 2 AVX2), skipped where the build or processor lacks it.
void BM_Stage_Torus30000(benchmark::State& bench) {
  path processor_paths::*const fields[] = {&processor_paths::cull, &processor_paths::project,
                                           &processor_paths::gather, &processor_paths::sort};
  processor_paths paths = PLAIN_PATHS;
  paths.*fields[bench.range(0)] = static_cast<path>(bench.range(1));
  if (!use_paths(paths)) {
    bench.SkipWithError("the build or the processor lacks this path");
    return;
  }
  show_state state;
  start(state, sample_torus_object(70, 30, 150, 100));
  prepare_frame(state);
  viewer_object& object = state.object;
  const int stage = static_cast<int>(bench.range(0));
  for (auto _ : bench) {
    if (stage == 0)
      cull_faces(object, state.view_vector);
    else if (stage == 1)
      project_vertices(object, state.rotation, state.u_vector, state.v_vector);
    else if (stage == 2)
      gather_front_faces(object);
    else
      sort_by_depth(object, state.visible_count);
    benchmark::ClobberMemory();
  }
}

void BM_Stages_Sphere2000(benchmark::State& bench) {
  face_stages(bench, sphere_object(100, 40, 26));
}
void BM_Stages_Torus30000(benchmark::State& bench) {
  face_stages(bench, sample_torus_object(70, 30, 150, 100));
}
}  // namespace

BENCHMARK(BM_Floor_ClearAndCopy);
// The argument is 0 for the plain paths, 1 for the best (processor_paths.h).
BENCHMARK(BM_Frame_Cube)->ArgName("best")->DenseRange(0, 1);
BENCHMARK(BM_Frame_Sphere2000)->ArgName("best")->DenseRange(0, 1);
BENCHMARK(BM_Frame_Torus30000)->ArgName("best")->DenseRange(0, 1);
BENCHMARK(BM_Stages_Sphere2000)->ArgName("best")->DenseRange(0, 1);
BENCHMARK(BM_Stages_Torus30000)->ArgName("best")->DenseRange(0, 1);
BENCHMARK(BM_Stage_Torus30000)->ArgNames({"stage", "path"})->ArgsProduct({{0, 1, 2, 3}, {0, 1, 2}});

BENCHMARK_MAIN();
