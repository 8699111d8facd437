// The span set-up alone, eight triangles at a time as draw_triangles_avx2 sets them up, its spans
// left unwritten, on the torus's first frame: the part of the triangles' time before the writer.
// Skipped where the processor lacks AVX2.

#include <benchmark/benchmark.h>

#include <cstdint>

#include "common/console.h"
#include "format/shape_objects.h"
#include "viewer/display_headless.h"
#include "viewer/frame_loop.h"
#include "viewer/lane_spans.h"
#include "viewer/load_object.h"
#include "viewer/processor_paths.h"

using namespace zm::common;
using namespace zm::format;
using namespace zm::viewer;

// Eight triangles' set-up passes 256-bit vectors between inlined functions (see lane_spans.h).
#pragma GCC diagnostic ignored "-Wpsabi"

namespace {

// The lanes' masks of every eight of the order, summed so that none is left out.
__attribute__((target("avx2"))) unsigned set_up_eights(const triangle_corners* corners,
                                                       const std::int32_t* order, int count) {
  unsigned sum = 0;
  for (int n = 0; n + 8 <= count; n += 8) {
    const triangle_corners* t[8];
    for (int k = 0; k < 8; ++k) t[k] = &corners[order[n + k]];
    lane_spans<8> f;
    sum += set_up_lanes<8>(t, f);
    benchmark::DoNotOptimize(f);
  }
  return sum;
}

void BM_SetUp_Torus30000(benchmark::State& bench) {
  if (best_paths().span_set_up != path::avx2) {
    bench.SkipWithError("the build or the processor lacks this path");
    return;
  }
  console_open(console_mode::capture);
  headless_reset();
  show_state state;
  load_object_bytes(write_zm_object(sample_torus_object(70, 30, 150, 100)), state.object);
  start_after_loading(state);
  prepare_frame(state);
  const viewer_object& object = state.object;
  for (auto _ : bench)
    benchmark::DoNotOptimize(
        set_up_eights(object.record_corners.data(), object.draw_order.data(), object.sorted_count));
  bench.counters["ns_per_triangle"] =
      benchmark::Counter(object.sorted_count * 1e-9, benchmark::Counter::kIsIterationInvariantRate |
                                                         benchmark::Counter::kInvert);
}

}  // namespace

BENCHMARK(BM_SetUp_Torus30000);
