// FACECONV and TRICONV as whole processes on their large inputs in files, each beside the
// floor of `wc -l` counting the lines of the same file, the two run in turn in the same
// iterations: start-up, reading, converting and writing, as a user's run pays for them. Pin
// the run to one core (taskset -c N): the children inherit it.

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/support/bench_folder.h"
#include "large_inputs.h"

using zm::bench::bench_folder;

namespace {

std::string input_file(const char* name, const std::string& text) {
  const std::string file = bench_folder() + "/" + name;
  FILE* f = std::fopen(file.c_str(), "wb");
  if (f == nullptr || std::fwrite(text.data(), 1, text.size(), f) != text.size()) std::abort();
  std::fclose(f);
  return file;
}

// Runs argv[0] (found on the PATH) with its standard output and error on the null device;
// returns the seconds from the start to its exit, which must be 0.
double run(const char* const* argv) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  const auto start = std::chrono::steady_clock::now();
  pid_t pid;
  if (posix_spawnp(&pid, argv[0], &actions, nullptr, const_cast<char* const*>(argv), environ) != 0)
    std::abort();
  int status = 0;
  waitpid(pid, &status, 0);
  const auto end = std::chrono::steady_clock::now();
  posix_spawn_file_actions_destroy(&actions);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) std::abort();
  return std::chrono::duration<double>(end - start).count();
}

// Each iteration runs wc -l on the input (the floor), then the converter on it; only the
// converter is the iteration's time, and floor_ratio is its time over the floor's.
void against_wc(benchmark::State& state, const char* program, const std::string& input) {
  const std::string output = bench_folder() + "/OUT.ZM";
  const char* const floor[] = {"wc", "-l", input.c_str(), nullptr};
  const char* const work[] = {program, input.c_str(), output.c_str(), nullptr};
  double floor_seconds = 0, work_seconds = 0;
  for (auto _ : state) {
    floor_seconds += run(floor);
    const double seconds = run(work);
    work_seconds += seconds;
    state.SetIterationTime(seconds);
  }
  state.counters["floor_ratio"] = work_seconds / floor_seconds;
  state.counters["floor_ms"] = 1000 * floor_seconds / static_cast<double>(state.iterations());
}

void BM_FaceconvProcess(benchmark::State& state) {
  static const std::string input = input_file("GRID.DXF", large_drawing());
  against_wc(state, FACECONV_PROGRAM, input);
}

void BM_TriconvProcess(benchmark::State& state) {
  static const std::string input = input_file("GRID.ASC", large_scene());
  against_wc(state, TRICONV_PROGRAM, input);
}

}  // namespace

BENCHMARK(BM_FaceconvProcess)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_TriconvProcess)->Unit(benchmark::kMillisecond)->UseManualTime();

BENCHMARK_MAIN();
