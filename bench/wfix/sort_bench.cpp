// The face sort on closed tori with shuffled face order and random flips: the indexed sort
// against the straightforward one at 5,000 faces, and the indexed sort alone at 32,000. The
// progress rows go to the console's plain mode, writing to /dev/null.

#include <benchmark/benchmark.h>
#include <fcntl.h>

#include <chrono>

#include "common/console.h"
#include "tests/wfix/reference/generated_objects.h"
#include "tests/wfix/reference/literal_sort.h"
#include "wfix/sort_faces.h"

namespace {

wfix_object scrambled_torus(int rings, int segments) {
  object_random random(2024);
  wfix_object object = torus_object(rings, segments);
  scramble_faces(object, 0.5, random);
  return object;
}

const wfix_object& torus_5k() {
  static const wfix_object object = scrambled_torus(50, 50);
  return object;
}

const wfix_object& torus_32k() {
  static const wfix_object object = scrambled_torus(160, 100);
  return object;
}

void open_null_console() {
  static int null_fd = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  console_open(console_mode::plain, null_fd);
}

bool never(const pass_report&, const void*) { return false; }

double literal_seconds_5k = 0;  // set by the reference run, for the speed-up of the indexed one

double run(benchmark::State& state, const wfix_object& source,
           void (*method)(wfix_object&, key_test, const void*)) {
  open_null_console();
  double seconds = 0;
  int sorted = 0;
  for (auto _ : state) {
    state.PauseTiming();
    wfix_object object = source;
    state.ResumeTiming();
    auto start = std::chrono::steady_clock::now();
    method(object, never, nullptr);
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    sorted = 0;
    for (std::uint8_t s : object.sorted) sorted += s;
    benchmark::DoNotOptimize(object.faces.data());
  }
  console_finish();
  state.counters["faces"] = static_cast<double>(source.faces.size());
  state.counters["sorted"] = sorted;
  return seconds / static_cast<double>(state.iterations());
}

void BM_ReferenceSort5k(benchmark::State& state) {
  literal_seconds_5k = run(state, torus_5k(), literal_sort_faces);
}

void BM_IndexedSort5k(benchmark::State& state) {
  double seconds = run(state, torus_5k(), sort_faces);
  if (literal_seconds_5k > 0) state.counters["speedup"] = literal_seconds_5k / seconds;
}

void BM_IndexedSort32k(benchmark::State& state) { run(state, torus_32k(), sort_faces); }

}  // namespace

BENCHMARK(BM_ReferenceSort5k)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_IndexedSort5k)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IndexedSort32k)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
