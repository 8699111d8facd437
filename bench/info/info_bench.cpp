// zminfo's examination of a closed torus of 32,000 faces (shuffled, half of them flipped),
// beside the floor of reading the object from its bytes.
#include <benchmark/benchmark.h>

#include "format/zm.h"
#include "tests/wfix/reference/generated_objects.h"
#include "tools/zminfo/health_report.h"
#include "tools/zminfo/object_health.h"
#include "wfix/object_records.h"

using namespace zm::common;
using namespace zm::format;
using namespace zm::wfix;
using namespace zm::tools::zminfo;

namespace {

// Made once and shared by both benchmarks. The fixed seed gives the same shuffle and flips in
// every run, so timings from different runs compare the same object.
const std::vector<unsigned char>& torus_bytes() {
  static const std::vector<unsigned char> bytes = [] {
    object_random random(2024);
    wfix_object object = torus_object(160, 100);
    scramble_faces(object, 0.5, random);
    return object_record_bytes(object);
  }();
  return bytes;
}

void BM_ReadObjectFloor(benchmark::State& state) {
  for (auto _ : state) {
    // A fresh object per iteration, so nothing is carried over from the last read;
    // BM_ExamineObject does the same.
    zm_object object;
    benchmark::DoNotOptimize(read_zm_object(torus_bytes(), object));
  }
}

void BM_ExamineObject(benchmark::State& state) {
  std::size_t parts = 0;
  for (auto _ : state) {
    zm_object object;
    // The read is timed here too, so this time less that of BM_ReadObjectFloor is the cost of
    // examining the object and writing its report.
    read_zm_object(torus_bytes(), object);
    object_health health = examine_object(torus_bytes(), object);
    benchmark::DoNotOptimize(health_text("TORUS.ZM", object, health));
    parts = health.parts.size();
  }
  state.counters["parts"] = double(parts);
}

}  // namespace

BENCHMARK(BM_ReadObjectFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExamineObject)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
