// zmrender run as a child process on the demo's torus (zmsamples, TRICONV, WFIX, as
// scripts/demo makes it): its peak resident memory (the child's ru_maxrss) for GIF and raw
// output of 512 and 8192 frames, and the size of the demo's GIF (512 frames at scale 2). The
// floor is the same run writing one frame's PNG, measured in the same run. ZMRENDER=PATH
// measures another build's zmrender (an old tree's) on the same model. And the thumbnailer on
// the torus as an OBJ model beside the two commands it replaces.

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

const std::string BIN = BIN_DIR;

std::string zmrender_path() {
  const char* other = std::getenv("ZMRENDER");
  return other != nullptr && *other != '\0' ? other : BIN + "/zmrender";
}

// Runs argv in dir with its output thrown away; returns the child's peak resident kilobytes,
// or -1 where it failed.
long run_child(const std::string& dir, const std::vector<std::string>& argv) {
  const pid_t pid = fork();
  if (pid == 0) {
    if (chdir(dir.c_str()) != 0) _exit(127);
    if (freopen("/dev/null", "w", stdout) == nullptr || freopen("/dev/null", "r", stdin) == nullptr)
      _exit(127);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execv(args[0], args.data());
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  if (pid < 0 || wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) ||
      WEXITSTATUS(status) != 0)
    return -1;
  return usage.ru_maxrss;
}

// A folder holding the demo's TORUS.ZM, made once and removed with what was written there when
// the benchmark ends.
const std::string& model_dir() {
  static const std::string dir = [] {
    char name[] = "/tmp/render_bench.XXXXXX";
    std::string made = mkdtemp(name) != nullptr ? name : "";
    if (made.empty() || run_child(made, {BIN + "/zmsamples", "-o", ".", "torus"}) < 0 ||
        run_child(made, {BIN + "/TRICONV", "torus"}) < 0 ||
        run_child(made, {BIN + "/WFIX", "torus"}) < 0)
      return std::string();
    return made;
  }();
  static const bool removed = std::atexit([] { std::filesystem::remove_all(model_dir()); }) == 0;
  (void)removed;
  return dir;
}

void report(benchmark::State& state, const std::vector<std::string>& options) {
  const std::string& dir = model_dir();
  if (dir.empty()) {
    state.SkipWithError("the demo's model could not be made");
    return;
  }
  std::vector<std::string> argv = {zmrender_path()};
  argv.insert(argv.end(), options.begin(), options.end());
  argv.push_back("torus");
  long peak = -1, floor = -1;
  for (auto _ : state) {
    peak = run_child(dir, argv);
    floor = run_child(dir, {zmrender_path(), "-o", "floor.png", "torus"});
  }
  if (peak < 0 || floor < 0) {
    state.SkipWithError("zmrender failed");
    return;
  }
  state.counters["peak_MB"] = static_cast<double>(peak) / 1024;
  state.counters["floor_MB"] = static_cast<double>(floor) / 1024;
  state.counters["over_floor_MB"] = static_cast<double>(peak - floor) / 1024;
  struct stat st {};
  if (stat((dir + "/" + options.back()).c_str(), &st) == 0)
    state.counters["file_MB"] = static_cast<double>(st.st_size) / 1e6;
}

void BM_Gif512(benchmark::State& state) { report(state, {"--frames", "512", "-o", "x.gif"}); }
void BM_Gif8192(benchmark::State& state) { report(state, {"--frames", "8192", "-o", "x.gif"}); }
void BM_Raw512(benchmark::State& state) { report(state, {"--frames", "512", "-o", "x.raw"}); }
void BM_Raw8192(benchmark::State& state) { report(state, {"--frames", "8192", "-o", "x.raw"}); }
void BM_DemoGif(benchmark::State& state) {
  report(state, {"--frames", "512", "--scale", "2", "-o", "torus.gif"});
}

// The thumbnailer's run on the sample torus as an OBJ model (imported in memory, frame 110 at
// 4:3, 256 x 192), beside the two commands it replaces in the same run: zmimport, then
// zmrender --vga of the frame. Wall time and peak memory of each.
void BM_ThumbnailOfObj(benchmark::State& state) {
  const std::string& dir = model_dir();
  if (dir.empty()) {
    state.SkipWithError("the demo's model could not be made");
    return;
  }
  using clock = std::chrono::steady_clock;
  double thumbnail = 0, road = 0;
  long thumbnail_peak = -1, road_peak = -1;
  for (auto _ : state) {
    auto start = clock::now();
    thumbnail_peak =
        run_child(dir, {zmrender_path(), "--thumbnail", "256", "-o", "thumb.png", "torus.obj"});
    thumbnail += std::chrono::duration<double>(clock::now() - start).count();
    start = clock::now();
    const long imported = run_child(dir, {BIN + "/zmimport", "-o", "road.zm", "torus.obj"});
    const long drawn =
        run_child(dir, {zmrender_path(), "--vga", "--frames", "110", "-o", "road.png", "road.zm"});
    road += std::chrono::duration<double>(clock::now() - start).count();
    road_peak = imported < 0 || drawn < 0 ? -1 : std::max(imported, drawn);
  }
  if (thumbnail_peak < 0 || road_peak < 0) {
    state.SkipWithError("a run failed");
    return;
  }
  const double runs = static_cast<double>(state.iterations());
  state.counters["thumbnail_ms"] = thumbnail / runs * 1e3;
  state.counters["two_commands_ms"] = road / runs * 1e3;
  state.counters["thumbnail_MB"] = static_cast<double>(thumbnail_peak) / 1024;
  state.counters["two_commands_MB"] = static_cast<double>(road_peak) / 1024;
}

}  // namespace

BENCHMARK(BM_Gif512)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Gif8192)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Raw512)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Raw8192)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_DemoGif)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ThumbnailOfObj)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK_MAIN();
