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
#include <poll.h>
#include <pty.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "bench/support/bench_folder.h"
#include "common/console.h"
#include "tests/wfix/reference/generated_objects.h"
#include "tests/wfix/reference/literal_sort.h"
#include "wfix/sort_faces.h"

using namespace zm::common;
using zm::bench::bench_folder;
using namespace zm::format;
using namespace zm::wfix;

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
    wfix_object object = source;
    auto start = std::chrono::steady_clock::now();
    method(object, never, nullptr);
    const double took =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(took);
    seconds += took;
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

// The object's file in the folder, written on first use.
std::string object_file(const char* name, const wfix_object& object) {
  const std::string file = bench_folder() + "/" + name;
  std::vector<unsigned char> bytes = object_record_bytes(object);
  FILE* f = std::fopen(file.c_str(), "wb");
  if (f == nullptr || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size()) std::abort();
  std::fclose(f);
  return file;
}

const std::string& strip_file() {
  static const std::string file = object_file("STRIP.ZM", reversed_strip(16000));
  return file;
}

// A strip of 16 faces beside a part the seed cannot reach: the passes never end on their own.
const std::string& stuck_file() {
  static const std::string file = [] {
    wfix_object object = reversed_strip(8);
    append_part(object, torus_object(4, 3, 50, 20));
    return object_file("STUCK.ZM", object);
  }();
  return file;
}

struct wfix_run {
  std::size_t shown = 0;    // bytes WFIX wrote to its standard output
  double cpu_seconds = 0;   // user and system time of WFIX
  double wall_seconds = 0;  // from the start to its exit
};

// Runs WFIX on file with option (-s, or sorting into OUT.ZM beside it), its output read from a
// pipe, or on a pseudo-terminal that is also its standard input; there a key is typed after
// key_after_ms when that is not negative. Returns once WFIX has exited.
wfix_run run_wfix(const std::string& file, bool terminal, bool swap, int key_after_ms = -1) {
  const std::string option = swap ? "-s" : "-o" + bench_folder() + "/OUT.ZM";
  char* argv[] = {const_cast<char*>(WFIX_PROGRAM), const_cast<char*>(file.c_str()),
                  const_cast<char*>(option.c_str()), nullptr};
  const auto start = std::chrono::steady_clock::now();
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
  wfix_run result;
  const auto key_at = start + std::chrono::milliseconds(key_after_ms);
  bool key_typed = key_after_ms < 0;
  char buffer[65536];
  for (;;) {
    if (!key_typed) {
      const auto left =
          std::chrono::ceil<std::chrono::milliseconds>(key_at - std::chrono::steady_clock::now());
      pollfd p{fd, POLLIN, 0};
      if (left.count() <= 0 || poll(&p, 1, static_cast<int>(left.count())) == 0) {
        if (write(fd, "k", 1) != 1) std::abort();
        key_typed = true;
        continue;
      }
    }
    ssize_t n = read(fd, buffer, sizeof buffer);
    if (n <= 0) break;  // end of the pipe, or EIO once the terminal's last writer is gone
    result.shown += static_cast<std::size_t>(n);
  }
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  result.wall_seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  close(fd);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) std::abort();
  auto seconds = [](timeval t) { return static_cast<double>(t.tv_sec) + 1e-6 * t.tv_usec; };
  result.cpu_seconds = seconds(usage.ru_utime) + seconds(usage.ru_stime);
  return result;
}

// The strip sorted as a whole process, and beside it the floor of the same process swapping
// the same file (read, reverse every face, write).
void BM_StripProcess(benchmark::State& state, bool terminal, bool swap) {
  wfix_run run;
  for (auto _ : state) run = run_wfix(strip_file(), terminal, swap);
  state.counters["shown"] = static_cast<double>(run.shown);
}

// Passes that never end, on a terminal, for half a second until a key: the share of that time
// WFIX spends on the processor, how many bytes it draws a second, and the most time from the
// key to its exit (writing the object included).
void BM_StuckOnTerminal(benchmark::State& state) {
  wfix_run run;
  double after_key = 0;
  for (auto _ : state) {
    run = run_wfix(stuck_file(), true, false, 500);
    after_key = std::max(after_key, run.wall_seconds - 0.5);
  }
  state.counters["cpu_share"] = run.cpu_seconds / run.wall_seconds;
  state.counters["shown_per_s"] = static_cast<double>(run.shown) / run.wall_seconds;
  state.counters["after_key_ms"] = 1000 * after_key;
}

}  // namespace

BENCHMARK_CAPTURE(BM_ReferenceSort, torus5k, "torus5k")
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1);
BENCHMARK_CAPTURE(BM_IndexedSort, torus5k, "torus5k")
    ->Unit(benchmark::kMicrosecond)
    ->UseManualTime();
BENCHMARK_CAPTURE(BM_ReferenceSort, sphere5k, "sphere5k")
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1);
BENCHMARK_CAPTURE(BM_IndexedSort, sphere5k, "sphere5k")
    ->Unit(benchmark::kMicrosecond)
    ->UseManualTime();
BENCHMARK_CAPTURE(BM_IndexedSort, torus32k, "torus32k")
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();
BENCHMARK_CAPTURE(BM_StripProcess, pipe_floor_swap, false, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StripProcess, pipe, false, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StripProcess, terminal_floor_swap, true, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StripProcess, terminal, true, false)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StuckOnTerminal)->Unit(benchmark::kMillisecond)->Iterations(4);

BENCHMARK_MAIN();
