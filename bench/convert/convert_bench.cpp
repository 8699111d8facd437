// The converters on large inputs held in memory (FACECONV's 5001 faces, TRICONV's 32767), each
// beside the floor of splitting the same text at each LF with memchr and nothing more, timed in
// the same iterations. The console writes to /dev/null in plain mode.

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "common/console.h"
#include "convert/asc_reader.h"
#include "convert/dxf_reader.h"
#include "large_inputs.h"

using namespace zm::common;
using namespace zm::format;
using namespace zm::convert;

namespace {

void quiet_console() {
  static int null_fd = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  console_open(console_mode::plain, null_fd);
}

// The floor: the text split at each LF by memchr, nothing else looked at.
std::size_t split_lines(const std::string& text) {
  const char* p = text.data();
  const char* const end = p + text.size();
  std::size_t lines = 0;
  while (const void* lf = std::memchr(p, '\n', static_cast<std::size_t>(end - p))) {
    p = static_cast<const char*>(lf) + 1;
    ++lines;
  }
  return lines;
}

// Each iteration splits the text (the floor), then does the work on it; only the work is the
// iteration's time, and floor_ratio is the work's time over the floor's in the same iterations.
template <class Work>
void against_floor(benchmark::State& state, const std::string& text, Work work) {
  quiet_console();
  using clock = std::chrono::steady_clock;
  double floor_seconds = 0, work_seconds = 0;
  for (auto _ : state) {
    const auto start = clock::now();
    benchmark::DoNotOptimize(split_lines(text));
    const auto split = clock::now();
    work(text);
    const auto done = clock::now();
    floor_seconds += std::chrono::duration<double>(split - start).count();
    const double seconds = std::chrono::duration<double>(done - split).count();
    work_seconds += seconds;
    state.SetIterationTime(seconds);
  }
  state.counters["floor_ratio"] = work_seconds / floor_seconds;
  state.counters["floor_ms"] = 1000 * floor_seconds / static_cast<double>(state.iterations());
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

// The reader's own lines, as views.
void read_lines(const std::string& text) {
  text_reader in(text);
  std::string_view line;
  std::size_t lines = 0;
  while (in.next_line(line)) ++lines;
  benchmark::DoNotOptimize(lines);
}

void read_dxf(const std::string& text, converter_mesh& mesh) {
  text_reader in(text);
  mesh.corners_per_face = 4;
  mesh.mesh_vertices.reserve(DXF_TABLE_SIZE);
  mesh.mesh_faces.reserve(DXF_TABLE_SIZE);
  read_drawing(in, mesh);
  if (mesh.mesh_faces.size() != 5001) std::abort();
}

void read_asc(const std::string& text, converter_mesh& mesh) {
  text_reader in(text);
  read_mesh(in, mesh);
  if (mesh.mesh_faces.size() != 32767) std::abort();
}

// Reading only, or the whole conversion to the object file's bytes.
template <void (*Read)(const std::string&, converter_mesh&), bool Whole>
void convert(const std::string& text) {
  converter_mesh mesh;
  Read(text, mesh);
  if constexpr (Whole) {
    compute_face_normals(mesh);
    std::vector<unsigned char> bytes = encode_object_file(mesh);
    benchmark::DoNotOptimize(bytes.data());
  }
  benchmark::DoNotOptimize(mesh.mesh_vertices.data());
}

void BM_DxfLines(benchmark::State& state) { against_floor(state, large_drawing(), read_lines); }
void BM_DxfRead(benchmark::State& state) {
  against_floor(state, large_drawing(), convert<read_dxf, false>);
}
void BM_DxfConvert(benchmark::State& state) {
  against_floor(state, large_drawing(), convert<read_dxf, true>);
}
void BM_AscLines(benchmark::State& state) { against_floor(state, large_scene(), read_lines); }
void BM_AscRead(benchmark::State& state) {
  against_floor(state, large_scene(), convert<read_asc, false>);
}
void BM_AscConvert(benchmark::State& state) {
  against_floor(state, large_scene(), convert<read_asc, true>);
}

// The object file alone, from the scene's mesh with its normals: the writer's share of a run.
void BM_AscEncode(benchmark::State& state) {
  quiet_console();
  text_reader in(large_scene());
  converter_mesh mesh;
  read_mesh(in, mesh);
  compute_face_normals(mesh);
  for (auto _ : state) {
    std::vector<unsigned char> bytes = encode_object_file(mesh);
    benchmark::DoNotOptimize(bytes.data());
  }
}

// The face normals alone, for the same mesh.
void BM_AscNormals(benchmark::State& state) {
  quiet_console();
  text_reader in(large_scene());
  converter_mesh mesh;
  read_mesh(in, mesh);
  for (auto _ : state) {
    compute_face_normals(mesh);
    benchmark::DoNotOptimize(mesh.mesh_normals.data());
  }
}

}  // namespace

BENCHMARK(BM_DxfLines)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_DxfRead)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_DxfConvert)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_AscLines)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_AscRead)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_AscConvert)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_AscNormals)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AscEncode)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
