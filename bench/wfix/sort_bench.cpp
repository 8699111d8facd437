// The face sort: the indexed sort against the straightforward one on a 5,000-face torus and
// sphere with shuffled face order and random flips, the indexed sort alone on a 32,000-face
// torus, and WFIX as a whole process on a 32,000-face strip whose faces are numbered against
// the order the sort reaches them (one pass per face), into a pipe and on a pseudo-terminal,
// beside the floor of the same process swapping the same file (-s: read, reverse, write).
// The progress rows of the sorts in this process go to the console's plain mode, writing to
// /dev/null. Run with --benchmark_repetitions=N for medians; the speed-up counters divide by
// the straightforward sort's median time in the same run.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <pty.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include "common/console.h"
#include "tests/wfix/reference/generated_objects.h"
#include "tests/wfix/reference/literal_sort.h"
#include "wfix/sort_faces.h"

namespace {

wfix_object scrambled(wfix_object object) {
  object_random random(2024);
  scramble_faces(object, 0.5, random);
  return object;
}

const wfix_object& shape(const std::string& name) {
  static const std::map<std::string, wfix_object> shapes = {
      {"torus5k", scrambled(torus_object(50, 50))},
      {"sphere5k", scrambled(sphere_object(51, 50))},
      {"torus32k", scrambled(torus_object(160, 100))},
  };
  return shapes.at(name);
}

void open_null_console() {
  static int null_fd = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  console_open(console_mode::plain, null_fd);
}

bool never(const pass_report&, const void*) { return false; }

std::map<std::string, std::vector<double>> literal_seconds;  // per shape, one per repetition

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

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

void BM_ReferenceSort(benchmark::State& state, const std::string& name) {
  literal_seconds[name].push_back(run(state, shape(name), literal_sort_faces));
}

void BM_IndexedSort(benchmark::State& state, const std::string& name) {
  double seconds = run(state, shape(name), sort_faces);
  if (!literal_seconds[name].empty())
    state.counters["speedup"] = median(literal_seconds[name]) / seconds;
}

// The strip's file, written once into a folder of its own.
const std::string& strip_file() {
  static const std::string path = [] {
    char folder[] = "/tmp/wfix_bench_XXXXXX";
    if (mkdtemp(folder) == nullptr) std::abort();
    std::string file = std::string(folder) + "/STRIP.ZM";
    std::vector<unsigned char> bytes = object_record_bytes(reversed_strip(16000));
    FILE* f = std::fopen(file.c_str(), "wb");
    if (f == nullptr || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size()) std::abort();
    std::fclose(f);
    return file;
  }();
  return path;
}

// Runs WFIX on the strip, writing OUT.ZM beside it, with its output read from a pipe (or on a
// pseudo-terminal that is also its standard input) until it exits; returns the bytes shown.
std::size_t run_wfix(bool terminal, const char* option) {
  const std::string file = strip_file();
  const std::string out = "-o" + file.substr(0, file.rfind('/')) + "/OUT.ZM";
  char* argv[] = {const_cast<char*>(WFIX_PROGRAM), const_cast<char*>(file.c_str()),
                  const_cast<char*>(option[0] ? option : out.c_str()), nullptr};
  int fd = -1;
  pid_t pid;
  if (terminal) {
    pid = forkpty(&fd, nullptr, nullptr, nullptr);
    if (pid == 0) {
      execv(argv[0], argv);
      _exit(127);
    }
  } else {
    int fds[2];
    if (pipe(fds) != 0) std::abort();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv, environ) != 0) std::abort();
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    fd = fds[0];
  }
  if (pid < 0) std::abort();
  std::size_t shown = 0;
  char buffer[65536];
  for (;;) {
    ssize_t n = read(fd, buffer, sizeof buffer);
    if (n <= 0) break;  // end of the pipe, or EIO once the terminal's last writer is gone
    shown += static_cast<std::size_t>(n);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  close(fd);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) std::abort();
  return shown;
}

void BM_StripProcess(benchmark::State& state, bool terminal, const char* option) {
  std::size_t shown = 0;
  for (auto _ : state) shown = run_wfix(terminal, option);
  state.counters["shown"] = static_cast<double>(shown);
}

}  // namespace

BENCHMARK_CAPTURE(BM_ReferenceSort, torus5k, "torus5k")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(BM_IndexedSort, torus5k, "torus5k")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ReferenceSort, sphere5k, "sphere5k")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(BM_IndexedSort, sphere5k, "sphere5k")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_IndexedSort, torus32k, "torus32k")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StripProcess, pipe_floor_swap, false, "-s")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StripProcess, pipe, false, "")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StripProcess, terminal_floor_swap, true, "-s")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StripProcess, terminal, true, "")->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
