// What showing a frame costs in show's window at 960 x 720 (its first size on a 1280 x 1024
// screen): the 4:3 scaling alone, the whole display_present in a window of a private X server,
// and show's own CPU use over a five-second spin. Beside them the floor, one copy of the
// 960 x 720 picture, measured in the same run. Without Xvfb, or when the window cannot open,
// the window benchmarks are left out with one line saying why.

#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "common/console.h"
#include "format/shape_objects.h"
#include "tests/show/x_session.h"
#include "viewer/display.h"
#include "viewer/frame_loop.h"
#include "viewer/load_object.h"
#include "viewer/vga_picture.h"

using namespace zm::common;
using namespace zm::format;
using namespace zm::viewer;

namespace {

constexpr int WIDTH = 960, HEIGHT = 720;
constexpr std::size_t PICTURE_BYTES = std::size_t{WIDTH} * HEIGHT * 4;
constexpr int FRAMES = 16;  // distinct frames presented in turn

const palette_levels& viewer_palette() {
  static const palette_levels levels = build_palette(16, 8, 8, 63, 32, 32, 63, 63, 32, 1, 63);
  return levels;
}

// Seconds for one copy of the 960 x 720 picture, the least presenting it can cost.
double floor_seconds() {
  static const double seconds = [] {
    std::vector<std::uint8_t> from(PICTURE_BYTES, 1), to(PICTURE_BYTES, 0);
    double best = 1e9;
    for (int round = 0; round < 20; ++round) {
      constexpr int N = 50;
      const auto start = std::chrono::steady_clock::now();
      for (int i = 0; i < N; ++i) {
        std::memcpy(to.data(), from.data(), PICTURE_BYTES);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
      }
      const std::chrono::duration<double> d = std::chrono::steady_clock::now() - start;
      best = std::min(best, d.count() / N);
    }
    return best;
  }();
  return seconds;
}

void add_floor_counters(benchmark::State& bench) {
  using benchmark::Counter;
  bench.counters["floor_us"] = floor_seconds() * 1e6;
  bench.counters["x_floor"] =
      Counter(floor_seconds(), Counter::kIsIterationInvariantRate | Counter::kInvert);
}

// Some frames of the 2,000-face sphere's spin, drawn without a display.
const std::vector<std::vector<std::uint8_t>>& sphere_frames() {
  static const std::vector<std::vector<std::uint8_t>> frames = [] {
    console_open(console_mode::capture);
    show_state state;
    load_object_bytes(write_zm_object(sphere_object(100, 40, 26)), state.object);
    state.phong_map.assign(MAP_BYTES, 0);
    build_ring_tables(state.rings);
    build_phong_map(state.rings, state.phong_map.data());
    state.back_buffer.assign(SCREEN_BYTES, 0);
    reset_frame_loop(state);
    std::vector<std::vector<std::uint8_t>> drawn;
    for (int i = 0; i < FRAMES; ++i) {
      draw_frame(state);
      drawn.push_back(state.back_buffer);
      clear_frame(state);
      for (int step = 0; step < 32; ++step) advance_angles(state);
    }
    return drawn;
  }();
  return frames;
}

void BM_Floor_CopyPicture(benchmark::State& bench) {
  std::vector<std::uint8_t> from(PICTURE_BYTES, 1), to(PICTURE_BYTES, 0);
  for (auto _ : bench) {
    std::memcpy(to.data(), from.data(), PICTURE_BYTES);
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
  bench.SetBytesProcessed(static_cast<std::int64_t>(bench.iterations() * PICTURE_BYTES));
}

// The colour lookup and both scalings, into memory.
void BM_Present_ScaleOnly(benchmark::State& bench) {
  const auto& frames = sphere_frames();
  std::uint32_t colours[256];
  vga_colour_table(viewer_palette(), colours);
  vga_scaler scaler;
  vga_scaler_fit(scaler, WIDTH, HEIGHT);
  std::vector<std::uint32_t> out(PICTURE_BYTES / 4);
  std::size_t i = 0;
  for (auto _ : bench) {
    vga_picture_draw(scaler, frames[i++ % FRAMES].data(), colours, out.data(), WIDTH * 4);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  add_floor_counters(bench);
}

// display_present in the open window: the scaling into the window surface and its update.
void BM_Present_Window(benchmark::State& bench) {
  const auto& frames = sphere_frames();
  display_set_palette(viewer_palette());
  std::size_t i = 0;
  for (auto _ : bench) {
    display_present(frames[i++ % FRAMES].data());
    if (i % 256 == 0) benchmark::DoNotOptimize(display_escape());  // keep the events drained
  }
  add_floor_counters(bench);
}

// CPU seconds a process has used so far (all its threads), from /proc; negative when unknown.
double cpu_seconds(pid_t pid) {
  std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(file, line)) return -1;
  const std::size_t name_end = line.rfind(')');
  if (name_end == std::string::npos) return -1;
  std::istringstream fields(line.substr(name_end + 2));
  std::string field;
  unsigned long long user = 0, system = 0;
  for (int n = 3; n <= 15 && fields >> field; ++n) {
    if (n == 14) user = std::stoull(field);
    if (n == 15) system = std::stoull(field);
  }
  return static_cast<double>(user + system) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// The rate in show's report ("  60.02 fps"), or -1 when there is none.
double reported_rate(const std::string& out) {
  const std::size_t end = out.rfind(" fps\n");
  if (end == std::string::npos) return -1;
  const std::size_t start = out.rfind('\n', end);
  return std::atof(out.substr(start == std::string::npos ? 0 : start + 1, end).c_str());
}

std::string read_file(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

struct spin_setting {
  pid_t server = -1;
  std::string display, dir;
};
spin_setting spin;

// show spinning the 2,000-face sphere at 960 x 720 for five seconds, uncapped or with --fps
// (the first argument, 0 for none), its surface put on the screen through the X server's shared
// memory or (second argument 1) through SDL's renderer, as drivers without shared memory do:
// the cores it keeps busy (CPU seconds over wall seconds, every thread counted), the X server's
// cores, and the rate show reports.
void BM_Show_Spin5s(benchmark::State& bench) {
  const int cap = static_cast<int>(bench.range(0));
  const bool renderer = bench.range(1) != 0;
  std::vector<std::string> argv = {SHOW_PROGRAM};
  if (cap > 0) argv.insert(argv.end(), {"--fps", std::to_string(cap)});
  argv.push_back("sphere");
  for (auto _ : bench) {
    background_process show(
        argv, spin.dir,
        {"DISPLAY=" + spin.display, "WAYLAND_DISPLAY",
         renderer ? "SDL_FRAMEBUFFER_ACCELERATION=1" : "SDL_FRAMEBUFFER_ACCELERATION"},
        spin.dir + "/out.txt", spin.dir + "/err.txt");
    std::this_thread::sleep_for(std::chrono::seconds(1));  // start-up and the window
    const double show_before = cpu_seconds(show.pid), server_before = cpu_seconds(spin.server);
    const auto start = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(std::chrono::seconds(5));
    const double show_after = cpu_seconds(show.pid), server_after = cpu_seconds(spin.server);
    const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - start;
    kill(show.pid, SIGTERM);  // ends the spin as closing the window does
    if (!show.wait(30) || show.status != 0 || show_before < 0 || show_after < 0) {
      bench.SkipWithError(("show did not spin: " + read_file(spin.dir + "/err.txt")).c_str());
      return;
    }
    bench.SetIterationTime(wall.count());
    bench.counters["show_cores"] = (show_after - show_before) / wall.count();
    bench.counters["xvfb_cores"] = (server_after - server_before) / wall.count();
    bench.counters["fps"] = reported_rate(read_file(spin.dir + "/out.txt"));
  }
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RegisterBenchmark("BM_Floor_CopyPicture960x720", BM_Floor_CopyPicture);
  benchmark::RegisterBenchmark("BM_Present_ScaleOnly960x720", BM_Present_ScaleOnly);

  // The window benchmarks run on a private server whose screen gives show its 960 x 720.
  std::unique_ptr<xvfb_server> server;
  std::string failure;
  if (!have_program("Xvfb")) {
    failure = "Xvfb is not installed";
  } else {
    server = std::make_unique<xvfb_server>();
    if (server->display.empty()) failure = "Xvfb did not start";
  }
  if (failure.empty()) {
    setenv("DISPLAY", server->display.c_str(), 1);
    unsetenv("WAYLAND_DISPLAY");
    if (display_open(failure)) {
      char dir[] = "/tmp/present_bench.XXXXXX";
      if (mkdtemp(dir)) {
        spin = {server->pid, server->display, dir};
        const auto bytes = write_zm_object(sphere_object(100, 40, 26));
        std::ofstream(spin.dir + "/SPHERE.ZM", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
      }
      benchmark::RegisterBenchmark("BM_Present_Window960x720", BM_Present_Window);
      if (!spin.dir.empty())
        benchmark::RegisterBenchmark("BM_Show_Spin5s", BM_Show_Spin5s)
            ->ArgNames({"cap", "renderer"})
            ->ArgsProduct({{0, 60}, {0, 1}})
            ->Iterations(1)
            ->UseManualTime()
            ->Unit(benchmark::kSecond);
    }
  }
  if (!failure.empty())
    std::fprintf(stderr, "present_bench: window benchmarks skipped: %s\n", failure.c_str());

  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  display_close();
  if (!spin.dir.empty()) {
    for (const char* name : {"SPHERE.ZM", "out.txt", "err.txt"})
      std::remove((spin.dir + "/" + name).c_str());
    rmdir(spin.dir.c_str());
  }
  return 0;
}
