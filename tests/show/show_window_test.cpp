// The real show program in a real window: a private X server, a generated object, a screenshot
// of the spinning picture, Escape, and the report. Skipped where the X test tools are missing.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <thread>

#include "format/zm.h"
#include "tests/show/screenshot.h"
#include "tests/show/x_session.h"
#include "tests/support/process.h"
#include "tests/support/temp_dir.h"
#include "tests/support/viewer_fixtures.h"
#include "viewer/phong.h"
#include "viewer/trig_tables.h"
#include "viewer/vga_picture.h"

using namespace zm::format;
using namespace zm::viewer;
using namespace zm::test_support;

namespace {

constexpr int WAIT_SECONDS = 60;  // generous: the sanitizer build is slow

// A UV sphere of radius 60 about the origin with outward face normals: 114 vertices, 224
// triangles. It is lit across its whole face, so every shade of the ramp shows.
zm_object sphere_object() {
  constexpr int STACKS = 8, SLICES = 16;
  constexpr double PI = 3.14159265358979323846, RADIUS = 60;
  zm_object object;
  object.flags = FLAG_VERTICES | FLAG_FACES | FLAG_FACE_NORMALS;
  object.vertices_per_face = 3;
  std::vector<std::array<double, 3>> points;
  points.push_back({0, RADIUS, 0});
  for (int s = 1; s < STACKS; ++s) {
    double polar = PI * s / STACKS;
    for (int k = 0; k < SLICES; ++k) {
      double around = 2 * PI * k / SLICES;
      points.push_back({RADIUS * std::sin(polar) * std::cos(around), RADIUS * std::cos(polar),
                        RADIUS * std::sin(polar) * std::sin(around)});
    }
  }
  points.push_back({0, -RADIUS, 0});
  for (const auto& p : points) {
    object.vertices.push_back({static_cast<std::int16_t>(std::lround(p[0])),
                               static_cast<std::int16_t>(std::lround(p[1])),
                               static_cast<std::int16_t>(std::lround(p[2]))});
  }
  auto ring = [&](int s, int k) { return 1 + (s - 1) * SLICES + (k % SLICES); };
  auto add_face = [&](int a, int b, int c) {
    double n[3] = {0, 0, 0};
    for (int i : {a, b, c})
      for (int d = 0; d < 3; ++d)
        n[d] += points[static_cast<std::size_t>(i)][static_cast<std::size_t>(d)];
    double length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    zm_triple normal;
    for (int d = 0; d < 3; ++d)
      normal[static_cast<std::size_t>(d)] =
          static_cast<std::int16_t>(std::lround(n[d] / length * 256));
    for (int i : {a, b, c}) object.face_indices.push_back(static_cast<std::uint16_t>(i));
    object.face_normals.push_back(normal);
    ++object.face_count;
  };
  int bottom = static_cast<int>(points.size()) - 1;
  for (int k = 0; k < SLICES; ++k) {
    add_face(0, ring(1, k + 1), ring(1, k));
    for (int s = 1; s < STACKS - 1; ++s) {
      add_face(ring(s, k), ring(s, k + 1), ring(s + 1, k));
      add_face(ring(s, k + 1), ring(s + 1, k + 1), ring(s + 1, k));
    }
    add_face(bottom, ring(STACKS - 1, k), ring(STACKS - 1, k + 1));
  }
  return object;
}

std::uint8_t widened(int level) { return static_cast<std::uint8_t>((level << 2) | (level >> 4)); }
rgb palette_colour(int r, int g, int b) { return {widened(r), widened(g), widened(b)}; }

// Some entries of the viewer's colour ramp (6-bit levels), and the brightest one.
const rgb RAMP_SAMPLES[] = {palette_colour(5, 5, 5),    palette_colour(7, 4, 4),
                            palette_colour(17, 9, 9),   palette_colour(26, 13, 13),
                            palette_colour(34, 18, 17), palette_colour(44, 27, 22),
                            palette_colour(50, 33, 26)};
const rgb BRIGHTEST = palette_colour(50, 33, 26);

// Every colour of the ramp as the window should show it: the viewer's palette, widened.
std::vector<rgb> ramp_colours() {
  const palette_levels palette = build_palette(16, 8, 8, 63, 32, 32, 63, 63, 32, 1, 63);
  std::vector<rgb> colours;
  for (int i = 1; i <= 63; ++i) {
    const auto& e = palette[static_cast<std::size_t>(i)];
    colours.push_back(palette_colour(e[0], e[1], e[2]));
  }
  return colours;
}

struct area {
  int x, y, w, h;
};

// Where the 320 x 200 picture lies in a window: its largest 4:3 rectangle, centred.
area picture_area(int width, int height) {
  area a{0, 0, width, height};
  if (width * 3 > height * 4)
    a.w = height * 4 / 3;
  else
    a.h = width * 3 / 4;
  a.x = (width - a.w) / 2;
  a.y = (height - a.h) / 2;
  return a;
}

// What is wrong with a screenshot of the spinning sphere; empty when nothing is.
std::string picture_faults(const picture& shot) {
  area a = picture_area(shot.width, shot.height);
  // Columns 256 to 319 of the picture are never drawn; one window pixel of blending is allowed
  // at the border.
  int first_blank = a.x + (256 * a.w + 320 - 1) / 320 + 1;
  static const std::vector<rgb> ramp = ramp_colours();
  long brightest = 0, lit = 0, exact = 0;
  int lit_left = shot.width, lit_right = -1, lit_top = shot.height, lit_bottom = -1;
  bool seen[std::size(RAMP_SAMPLES)] = {};
  for (int y = 0; y < shot.height; ++y) {
    for (int x = 0; x < shot.width; ++x) {
      const rgb& p = shot.at(x, y);
      bool inside = x >= a.x && x < a.x + a.w && y >= a.y && y < a.y + a.h;
      bool must_be_black = !inside || x >= first_blank;
      if (must_be_black && !(p == rgb{})) {
        return "pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") is not black" +
               (inside ? " right of column 255" : " outside the 4:3 picture");
      }
      // Every shade of the ramp, and every blend of two, has red >= green >= blue.
      if (p.r < p.g || p.g < p.b) {
        return "pixel (" + std::to_string(x) + ", " + std::to_string(y) +
               ") has a colour outside the ramp";
      }
      if (!(p == rgb{})) {
        lit_left = std::min(lit_left, x);
        lit_right = std::max(lit_right, x);
        lit_top = std::min(lit_top, y);
        lit_bottom = std::max(lit_bottom, y);
      }
      if (!(p == rgb{})) {
        ++lit;
        exact += std::find(ramp.begin(), ramp.end(), p) != ramp.end();
      }
      if (p == BRIGHTEST) ++brightest;
      for (std::size_t i = 0; i < std::size(RAMP_SAMPLES); ++i) seen[i] |= p == RAMP_SAMPLES[i];
    }
  }
  // The sphere spins about its centre, which is the picture's centre (160, 100), and covers a
  // round patch of about 180 columns and 180 rows: in the window, rows are 1.2 times as tall.
  if (lit_right < 0) return "nothing is drawn";
  double left = (lit_left - a.x) * 320.0 / a.w, right = (lit_right + 1 - a.x) * 320.0 / a.w;
  double top = (lit_top - a.y) * 200.0 / a.h, bottom = (lit_bottom + 1 - a.y) * 200.0 / a.h;
  double across = right - left, down = bottom - top;
  if (std::abs((left + right) / 2 - 160) > 3 || std::abs((top + bottom) / 2 - 100) > 3 ||
      across < 160 || across > 190 || std::abs(across / down - 1) > 0.05) {
    return "the sphere lies at columns " + std::to_string(left) + " to " + std::to_string(right) +
           ", rows " + std::to_string(top) + " to " + std::to_string(bottom);
  }
  // Sharp, even rows: the whole-pixel upscale keeps most pixels exactly ramp colours (about
  // 93 %), and the smooth last stage blends one window pixel at some borders. A single linear
  // stretch blurs (below 60 % exact); a single nearest stretch blends nothing and gives rows
  // of uneven height (100 %).
  double sharp = static_cast<double>(exact) / static_cast<double>(lit);
  if (sharp < 0.8 || sharp > 0.985)
    return "of the lit pixels " + std::to_string(sharp * 100) + " % are exact ramp colours";
  int shades = 0;
  for (bool s : seen) shades += s;
  if (brightest < 100) return "the highlight is missing (" + std::to_string(brightest) + " pixels)";
  if (shades < 4) return "only " + std::to_string(shades) + " of the sample shades show";
  return "";
}

// What is wrong with the end of show's output: the counts line, the rate right-aligned in at
// least five places with two decimals and " fps", an empty line. Empty when nothing is.
std::string report_faults(const std::string& out, const std::string& counts_line) {
  std::size_t counts = out.rfind("\n" + counts_line + "\n");
  if (counts == std::string::npos) return "no line \"" + counts_line + "\" in: " + out;
  std::string rest = out.substr(counts + counts_line.size() + 2);
  const std::string tail = " fps\n\n";
  if (!rest.ends_with(tail) || rest.find('\n') != rest.size() - tail.size() + 4)
    return "no rate line and empty line after the counts: " + rest;
  std::string rate = rest.substr(0, rest.size() - tail.size());
  std::size_t digits = rate.find_first_not_of(' ');
  std::size_t point = rate.find('.');
  bool well_formed = rate.size() >= 5 && digits != std::string::npos &&
                     point != std::string::npos && point > digits && rate.size() - point == 3 &&
                     rate.find_first_not_of("0123456789.", digits) == std::string::npos &&
                     rate.find('.', point + 1) == std::string::npos;
  return well_formed ? "" : "the rate is not right-aligned with two decimals: \"" + rate + "\"";
}

process_result x_tool(const std::string& display, std::vector<std::string> argv,
                      int timeout_seconds = WAIT_SECONDS) {
  argv.insert(argv.begin(), "/usr/bin/env");
  process_options options;
  options.env = {"DISPLAY=" + display};
  options.timeout_seconds = timeout_seconds;
  return run_process(argv, options);
}

// LeakSanitizer reports what the D-Bus, X and GL libraries keep until exit (some from driver
// modules already unloaded, which no suppression can name); the viewer's own code is checked
// for leaks by the headless tests.
std::string asan_options_without_leak_check() {
  const char* current = std::getenv("ASAN_OPTIONS");
  std::string options = current ? current : "";
  return "ASAN_OPTIONS=" + options + (options.empty() ? "" : ":") + "detect_leaks=0";
}

class ShowWindow : public ::testing::Test {
 protected:
  void SetUp() override { dir.write("SPHERE.ZM", write_zm_object(sphere_object())); }

  // Starts a private X server and show on the sphere in it (with the extra NAME=VALUE
  // settings), and waits for the window.
  void open_window(const std::vector<std::string>& options = {},
                   const std::vector<std::string>& settings = {},
                   const std::string& data_file = "sphere") {
    for (const char* tool : {"Xvfb", "xdotool", "import"}) {
      if (!have_program(tool)) GTEST_SKIP() << tool << " is not installed";
    }
    server = std::make_unique<xvfb_server>();
    ASSERT_FALSE(server->display.empty()) << "Xvfb did not start";
    std::vector<std::string> argv = {program_path("show")};
    argv.insert(argv.end(), options.begin(), options.end());
    if (!data_file.empty()) argv.push_back(data_file);
    std::vector<std::string> env = {"DISPLAY=" + server->display, "WAYLAND_DISPLAY",
                                    asan_options_without_leak_check()};
    env.insert(env.end(), settings.begin(), settings.end());
    show = std::make_unique<background_process>(argv, dir.path, env, dir.file("out.txt"),
                                                dir.file("err.txt"));
    process_result found = x_tool(
        server->display, {"xdotool", "search", "--sync", "--onlyvisible", "--name", "^show$"});
    ASSERT_EQ(found.status, 0) << "no window appeared; show said: " << dir.read("err.txt");
    window = found.out.substr(0, found.out.find('\n'));
  }

  // Waits for show to end after the window was told to; it reports and ends with status 0.
  void expect_report(const char* how) {
    ASSERT_TRUE(show->wait(WAIT_SECONDS)) << "show did not end on " << how;
    EXPECT_EQ(show->status, 0) << dir.read("err.txt");
    EXPECT_EQ(report_faults(dir.read("out.txt"), "Verts: 114   Faces: 224"), "");
  }

  void shows_the_vga_picture(const std::vector<std::string>& settings);

  temp_dir dir;
  std::unique_ptr<xvfb_server> server;  // declared before show: show is stopped first
  std::unique_ptr<background_process> show;
  std::string window;
};

TEST_F(ShowWindow, SpinsTheObjectUntilEscapeThenReports) {
  open_window();
  if (IsSkipped() || HasFatalFailure()) return;
  const std::string& display = server->display;

  // A moment of spinning, then the picture as first sized, and again after a resize to a shape
  // that is not 4:3 (black bars left and right). A capture can catch the window between the
  // clear and the picture of a present, or, just after the resize, a frame laid out for the old
  // size; so each is judged on the first capture (within 10 s) of a whole frame at that width.
  picture shot;
  auto faults_at_width = [&](int width, const std::string& file) {
    std::string faults = "no picture " + std::to_string(width) + " wide";
    for (int tries = 0; tries < 100 && !faults.empty(); ++tries) {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      if (!capture_window(display, window, dir.file(file)) || !read_ppm(dir.file(file), shot))
        return std::string("no capture");
      if (shot.width == width) faults = picture_faults(shot);
    }
    return faults;
  };
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  EXPECT_EQ(faults_at_width(960, "shot.ppm"), "");
  EXPECT_EQ(shot.width * 3, shot.height * 4) << "first size " << shot.width << " x " << shot.height;

  ASSERT_EQ(x_tool(display, {"xdotool", "windowsize", window, "1000", "600"}).status, 0);
  EXPECT_EQ(faults_at_width(1000, "wide.ppm"), "");

  // One quick press and release, as a tap between two frames would be.
  x_tool(display, {"xdotool", "windowfocus", "--sync", window}, 10);
  x_tool(display, {"xdotool", "key", "Escape"});
  expect_report("Escape");
}

// The number of the frame (from 1) whose picture at the screenshot's size is the screenshot,
// pixel for pixel; 0 when none of the spin's frames is.
std::uint32_t frame_shown(const picture& shot) {
  std::vector<std::uint32_t> expected(shot.pixels.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const rgb& p = shot.pixels[i];
    expected[i] = 0xFF000000u | std::uint32_t{p.r} << 16 | std::uint32_t{p.g} << 8 | p.b;
  }
  show_state state;
  start_for_test(state, sphere_object());
  std::uint32_t colours[256];
  vga_colour_table(build_palette(16, 8, 8, 63, 32, 32, 63, 63, 32, 1, 63), colours);
  vga_scaler scaler;
  vga_scaler_fit(scaler, shot.width, shot.height);
  std::vector<std::uint32_t> drawn(expected.size());
  for (std::uint32_t frame = 1; frame <= ANGLE_STEPS; ++frame) {
    draw_frame(state);
    vga_picture_draw(scaler, state.back_buffer.data(), colours, drawn.data(),
                     static_cast<std::size_t>(shot.width) * sizeof(std::uint32_t));
    if (drawn == expected) return frame;
    clear_frame(state);
    advance_angles(state);
  }
  return 0;
}

// A screenshot of the window and zmrender --vga's PNG of the same frame at the same size are
// the same picture, pixel for pixel: through X11's shared memory, and through SDL's renderer
// (the way the other video drivers put the window's surface on the screen).
TEST_F(ShowWindow, ShowsThePictureThatZmrenderVgaWrites) {
  if (!have_program("convert")) GTEST_SKIP() << "convert is not installed";
  for (const char* route : {"SDL_FRAMEBUFFER_ACCELERATION", "SDL_FRAMEBUFFER_ACCELERATION=1"}) {
    SCOPED_TRACE(route);
    shows_the_vga_picture({route});
    if (IsSkipped() || HasFatalFailure()) return;
    show.reset();
    server.reset();
  }
}

void ShowWindow::shows_the_vga_picture(const std::vector<std::string>& settings) {
  open_window({}, settings);
  if (IsSkipped() || HasFatalFailure()) return;
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  picture shot;
  ASSERT_TRUE(capture_window(server->display, window, dir.file("shot.ppm")));
  ASSERT_TRUE(read_ppm(dir.file("shot.ppm"), shot));
  ASSERT_EQ(shot.width, 960);  // the first size on the server's 1280 x 1024 screen
  ASSERT_EQ(shot.height, 720);
  const std::uint32_t frame = frame_shown(shot);
  ASSERT_NE(frame, 0u) << "the window shows none of the frames at their 4:3 scaling";

  process_options options;
  options.cwd = dir.path;
  process_result rendered =
      run_process({program_path("zmrender"), "--vga", "--scale", "3", "--frames",
                   std::to_string(frame), "--output", "vga.png", "sphere"},
                  options);
  ASSERT_EQ(rendered.status, 0) << rendered.err;
  ASSERT_EQ(
      run_process({"/usr/bin/env", "convert", dir.file("vga.png"), "ppm:" + dir.file("vga.ppm")})
          .status,
      0);
  picture png;
  ASSERT_TRUE(read_ppm(dir.file("vga.ppm"), png));
  ASSERT_EQ(png.width, shot.width);
  ASSERT_EQ(png.height, shot.height);
  EXPECT_TRUE(png.pixels == shot.pixels) << "frame " << frame;
  x_tool(server->display, {CLOSE_WINDOW, window});
  expect_report("closing the window");
}

// The rate in show's report ("  60.02 fps"), or -1 when there is none.
double reported_rate(const std::string& out) {
  const std::size_t end = out.rfind(" fps\n");
  if (end == std::string::npos) return -1;
  const std::size_t start = out.rfind('\n', end);
  return std::stod(out.substr(start == std::string::npos ? 0 : start + 1, end));
}

// --fps N in the window: the report's rate is N to within a few percent, and a key still ends a
// slow spin at once instead of after the frame's wait. Over two seconds a tick of the clock is
// 2.7 % of the rate; the schedule itself is held to the microsecond by frame_pacing_test.cpp.
TEST_F(ShowWindow, FrameRateCapHoldsAndEscapeStaysPrompt) {
  const int cap = 50;
  open_window({"--fps", std::to_string(cap)});
  if (IsSkipped() || HasFatalFailure()) return;
  std::this_thread::sleep_for(std::chrono::seconds(2));
  x_tool(server->display, {"xdotool", "windowfocus", "--sync", window}, 10);
  x_tool(server->display, {"xdotool", "key", "Escape"});
  expect_report("Escape");
  const double rate = reported_rate(dir.read("out.txt"));
  EXPECT_NEAR(rate, cap, cap * 0.05) << dir.read("out.txt");
  show.reset();
  server.reset();
  open_window({"--fps", "1"});
  if (IsSkipped() || HasFatalFailure()) return;
  std::this_thread::sleep_for(std::chrono::milliseconds(1300));  // into the second frame's wait
  x_tool(server->display, {"xdotool", "windowfocus", "--sync", window}, 10);
  const auto pressed = std::chrono::steady_clock::now();
  x_tool(server->display, {"xdotool", "key", "Escape"});
  expect_report("Escape");
  const std::chrono::duration<double> taken = std::chrono::steady_clock::now() - pressed;
  EXPECT_LT(taken.count(), 0.5) << "show took that long to end after Escape";
}

// The window's close button ends the run as Escape does.
TEST_F(ShowWindow, ClosingTheWindowEndsTheRunWithTheReport) {
  open_window();
  if (IsSkipped() || HasFatalFailure()) return;
  process_result closed = x_tool(server->display, {CLOSE_WINDOW, window});
  ASSERT_EQ(closed.status, 0) << closed.err;
  expect_report("closing the window");
}

// Space holds the spin on its frame (kept through a resize) and S saves it; Space again spins
// on; F11 fills the screen and F11 again gives the window back; Escape still ends it with the
// report.
TEST_F(ShowWindow, SpaceHoldsTheSpinSSavesItAndF11FillsTheScreen) {
  if (!have_program("openbox")) GTEST_SKIP() << "openbox is not installed";
  open_window();
  if (IsSkipped() || HasFatalFailure()) return;
  const std::string& display = server->display;
  // Full screen is the window manager's to grant: a small one runs beside show.
  background_process manager({"/usr/bin/env", "openbox"}, dir.path, {"DISPLAY=" + display},
                             dir.file("wm-out.txt"), dir.file("wm-err.txt"));
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  auto capture = [&](const std::string& file) {
    picture shot;
    EXPECT_TRUE(capture_window(display, window, dir.file(file)) && read_ppm(dir.file(file), shot));
    return shot;
  };
  auto key = [&](const char* name) {
    x_tool(display, {"xdotool", "windowfocus", "--sync", window}, 10);
    x_tool(display, {"xdotool", "key", name});
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
  };
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  key("space");
  const picture held = capture("held.ppm");
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  EXPECT_TRUE(capture("still.ppm").pixels == held.pixels) << "the spin went on while paused";
  EXPECT_NE(frame_shown(held), 0u) << "the paused window shows no whole frame";

  // S saves the picture on screen, at the window's size, under a name of its own each time.
  key("s");
  key("s");
  const std::string out = dir.read("out.txt");
  const std::size_t saved = out.find("Saved SPHERE-");
  ASSERT_NE(saved, std::string::npos) << out;
  const std::string name = out.substr(saved + 6, out.find('\n', saved) - saved - 6);
  const std::string again = name.substr(0, name.size() - 4) + "-2.png";
  EXPECT_NE(out.find("Saved " + again + "\n"), std::string::npos) << out;
  if (have_program("convert")) {
    ASSERT_EQ(
        run_process({"/usr/bin/env", "convert", dir.file(name), "ppm:" + dir.file("saved.ppm")})
            .status,
        0);
    picture png;
    ASSERT_TRUE(read_ppm(dir.file("saved.ppm"), png));
    EXPECT_EQ(png.width, held.width);
    EXPECT_TRUE(png.pixels == held.pixels) << "the saved picture is not the one on screen";
  }
  EXPECT_EQ(dir.read(again), dir.read(name));

  ASSERT_EQ(x_tool(display, {"xdotool", "windowsize", window, "1000", "600"}).status, 0);
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  picture resized = capture("resized.ppm");
  EXPECT_EQ(resized.width, 1000);
  EXPECT_EQ(picture_faults(resized), "") << "the paused frame was not drawn again at the new size";

  key("space");
  EXPECT_FALSE(capture("spinning.ppm").pixels == resized.pixels) << "Space did not resume";

  key("F11");
  picture full = capture("full.ppm");
  EXPECT_EQ(full.width, 1280);
  EXPECT_EQ(full.height, 1024);
  key("F11");
  EXPECT_EQ(capture("back.ppm").width, 1000);

  key("Escape");
  expect_report("Escape");
}

// show --open takes a model of another kind, made into the object zmimport would write, and
// spins it as it spins that object.
TEST_F(ShowWindow, OpensAModelOfAnotherKindAsZmimportWouldWriteIt) {
  dir.write("cube.obj",
            "v -1 -1 -1\nv 1 -1 -1\nv 1 1 -1\nv -1 1 -1\nv -1 -1 1\nv 1 -1 1\nv 1 1 1\n"
            "v -1 1 1\nf 1 4 3 2\nf 5 6 7 8\nf 1 2 6 5\nf 2 3 7 6\nf 3 4 8 7\nf 4 1 5 8\n");
  open_window({"--open", "cube.obj"}, {}, "");
  if (IsSkipped() || HasFatalFailure()) return;
  x_tool(server->display, {"xdotool", "windowfocus", "--sync", window}, 10);
  x_tool(server->display, {"xdotool", "key", "Escape"});
  ASSERT_TRUE(show->wait(WAIT_SECONDS));
  EXPECT_EQ(show->status, 0) << dir.read("err.txt");
  EXPECT_EQ(dir.read("err.txt"), "cube.obj: an OBJ model, imported as zmimport would\n");
  // 8 corners and the vertex that sets show's distance, 12 triangles.
  EXPECT_EQ(report_faults(dir.read("out.txt"), "Verts: 9   Faces: 12"), "");
}

// Without a display there is one line saying so, in text mode, and status 1.
TEST_F(ShowWindow, RefusesToStartWithoutADisplay) {
  const std::vector<std::vector<std::string>> settings = {
      {"DISPLAY", "WAYLAND_DISPLAY"},
      {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER=dummy"},
      {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER=offscreen"},
      {"DISPLAY=:65000", "WAYLAND_DISPLAY"},
  };
  for (auto env : settings) {
    std::string label;
    for (const std::string& e : env) label += (label.empty() ? "" : " ") + e;
    env.push_back(asan_options_without_leak_check());
    background_process show({program_path("show"), "sphere"}, dir.path, env, dir.file("out.txt"),
                            dir.file("err.txt"));
    ASSERT_TRUE(show.wait(WAIT_SECONDS)) << label << ": show hung";
    EXPECT_EQ(show.status, 1) << label;
    std::string err = dir.read("err.txt");
    const std::string start = "Cannot open the display: ";
    EXPECT_TRUE(err.starts_with(start) && err.size() > start.size() + 1 &&
                err.find('\n') == err.size() - 1)
        << label << ": " << err;
    EXPECT_EQ(dir.read("out.txt").find("Verts:"), std::string::npos) << label;
  }
}

}  // namespace
