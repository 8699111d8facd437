/*
 * Checks show from its command line to its closing report, on a display that keeps what it is
 * given for the tests to read. The parsing tests build argument lists and watch the result or the
 * exit of the process. The loop tests set up a state with start_for_test, whose last argument is
 * the frame count at which run_frame_loop then ends, and look at the state, the back buffer and
 * the headless display. Two of them call draw_frame and advance_angles themselves and so clear the
 * back buffer between frames. The report is read after finish_show, which closes the display and
 * empties the buffers.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "common/console.h"
#include "format/shape_objects.h"
#include "tests/support/viewer_fixtures.h"
#include "viewer/display.h"
#include "viewer/display_headless.h"
#include "viewer/frame_loop.h"
#include "viewer/show_program.h"
#include "viewer/trig_tables.h"

using namespace zm::common;
using namespace zm::format;
using namespace zm::viewer;
using namespace zm::test_support;

TEST(ParseCommandLine, UpperCasesAndAppendsZm) {
  struct example {
    std::vector<std::string> args;
    std::string name;
  };
  // ".ZM" need not end the name: A.ZMX already holds it and gets nothing more, while SHIP.DAT gets
  // it after its own extension. A second argument changes nothing.
  const example examples[] = {
      {{"cube"}, "CUBE.ZM"},
      {{"cube.zm"}, "CUBE.ZM"},
      {{"ship.dat"}, "SHIP.DAT.ZM"},
      {{"c:\\models\\a.zmx"}, "C:\\MODELS\\A.ZMX"},
      {{"models/Torus", "ignored"}, "MODELS/TORUS.ZM"},
      {{"./--help", "x"}, "./--HELP.ZM"},  // a name that begins with "-" behind a folder
      {{"\xe9t\xe9"}, "\xe9T\xe9.ZM"},     // bytes above 127 stay as they are
      // A name is never cut, also past 255 characters: ".ZM" is found and appended in the
      // whole name, so "dir/cube" never becomes "DIR/CU.ZM".
      {{std::string(255, 'a')}, std::string(255, 'A') + ".ZM"},
      {{std::string(300, 'a')}, std::string(300, 'A') + ".ZM"},
      {{std::string(253, 'a') + ".zm"}, std::string(253, 'A') + ".ZM"},
      {{std::string(252, 'a') + ".zm"}, std::string(252, 'A') + ".ZM"},
      {{std::string(252, 'd') + "/cube"}, std::string(252, 'D') + "/CUBE.ZM"},
  };
  for (const example& e : examples) {
    // The pointers lead into e.args, which outlives the call. No null ends this list, so its size
    // is argc as it stands.
    std::vector<char*> argv = {const_cast<char*>("show")};
    for (const std::string& a : e.args) argv.push_back(const_cast<char*>(a.c_str()));
    EXPECT_EQ(parse_command_line(static_cast<int>(argv.size()), argv.data()), e.name);
  }
}

TEST(ParseCommandLine, UsageEndsWithStatusZero) {
  // EXPECT_EXIT runs each call in a child process, so the test goes on after the exit. The empty
  // pattern accepts whatever goes to stderr.
  char show[] = "show";
  char help[] = "--help";
  char* alone[] = {show, nullptr};
  char* with_help[] = {show, help, nullptr};
  EXPECT_EXIT(parse_command_line(1, alone), testing::ExitedWithCode(0), "");
  EXPECT_EXIT(parse_command_line(2, with_help), testing::ExitedWithCode(0), "");
}

// "--fps N" only as the first two arguments; anything else there is one line and status 1.
TEST(ParseCommandLine, FrameRateCap) {
  struct example {
    std::vector<std::string> args;
    // Arguments used up by the option: 2 for the flag and its number, 0 when the flag does not
    // come first.
    int taken;
    std::uint32_t cap;
  };
  const example accepted[] = {
      {{"--fps", "60", "cube"}, 2, 60},
      {{"--fps", "1000", "cube"}, 2, 1000},
      {{"--fps", "1"}, 2, 1},  // then the usage, as for show alone
      {{"cube", "--fps", "60"}, 0, 0},
      {{"--help"}, 0, 0},
      {{}, 0, 0},
  };
  auto argv_of = [](const std::vector<std::string>& args) {
    std::vector<char*> argv = {const_cast<char*>("show")};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    // The list ends with a null, as main's argv does, so the calls below pass size - 1 as argc.
    argv.push_back(nullptr);
    return argv;
  };
  for (const example& e : accepted) {
    std::vector<char*> argv = argv_of(e.args);
    // Starts at a value no row expects, so a cap of 0 shows that the function wrote it.
    std::uint32_t cap = 99;
    EXPECT_EQ(parse_frame_rate_cap(static_cast<int>(argv.size()) - 1, argv.data(), cap), e.taken);
    EXPECT_EQ(cap, e.cap);
  }
  // "6O" ends in the letter O: digits at the start are not enough, the whole argument has to be a
  // number.
  const std::vector<std::string> refused[] = {{"--fps"},
                                              {"--fps", "0", "cube"},
                                              {"--fps", "1001", "cube"},
                                              {"--fps", "6O", "cube"},
                                              {"--fps", "", "cube"},
                                              {"--fps", "-5", "cube"},
                                              {"--fps", "cube"}};
  for (const auto& args : refused) {
    std::vector<char*> argv = argv_of(args);
    std::uint32_t cap = 0;
    // The anchors pin stderr to this one line, so a usage text printed before or after it would
    // fail the test.
    EXPECT_EXIT(parse_frame_rate_cap(static_cast<int>(argv.size()) - 1, argv.data(), cap),
                testing::ExitedWithCode(1),
                "^--fps needs a whole number of frames a second from 1 to 1000\n$");
  }
}

TEST(FrameRate, ReportFormats) {
  struct example {
    std::uint32_t frames, ticks;
    double seconds;
    const char* text;
  };
  // Ticks decide whenever there are some: by its seconds the first row would say 91 / 2.75 =
  // 33.09, and the last row 1.00.
  const example examples[] = {
      {91, 50, 2.75, "33.12 fps"},        // 91 x 18.2 / 50 = 33.124
      {95, 182, 10.0, " 9.50 fps"},       // at least 5 characters
      {123456, 0, 1000.0, "123.46 fps"},  // no tick elapsed: the monotonic seconds
      {1, 0, 0.0, " 0.00 fps"},           // no time at all: never a division by zero
      {1, 0xFFFFFFFFu, 1.0, " 0.00 fps"},
  };
  for (const example& e : examples)
    EXPECT_EQ(frame_rate_text(e.frames, e.ticks, e.seconds), e.text) << e.frames;
}

TEST(FrameLoop, EscapeAlreadyDownDrawsOneFrame) {
  show_state state;
  start_for_test(state, cube_object(50), 1);
  run_frame_loop(state);
  // The loop draws and presents before Escape can end it, so a key held from the start still
  // leaves one frame.
  EXPECT_EQ(state.frame_count, 1u);
  EXPECT_EQ(headless_presented_count(), 1u);
  // The first frame turns view_vector by 127, 225 and 511.
  EXPECT_EQ(state.view_vector, (vec3{-197, -473, 5}));
  // The matrix that build_rotation gives for the angles 384, 286 and 0, so the first frame shows
  // the object before any step of the spin.
  EXPECT_EQ(state.rotation, (rotation_matrix{-3822, 1474, 0, 0, 0, 4096, 1474, 3822, 0}));
  // The back buffer is clear after presenting; what was presented is not.
  for (std::uint8_t p : state.back_buffer) ASSERT_EQ(p, 0);
  int lit = 0;
  for (int i = 0; i < SCREEN_BYTES; ++i) lit += headless_last_frame()[i] != 0;
  // A loose floor that tells a drawn cube from a nearly blank frame; frame_pixels_test.cpp pins
  // exact pixels by hash.
  EXPECT_GT(lit, 1000);
}

TEST(FrameLoop, StartUpLoadsTheViewersPalette) {
  show_state state;
  start_for_test(state, cube_object(50), 1);
  EXPECT_TRUE(headless_is_open());
  // This compares with build_palette's own result. The entries after it are plain numbers, which
  // also catch a change in build_palette itself.
  EXPECT_EQ(headless_palette(), build_palette(16, 8, 8, 63, 32, 32, 63, 63, 32, 1, 63));
  EXPECT_EQ(headless_palette()[1], (std::array<std::uint8_t, 3>{5, 5, 5}));
  EXPECT_EQ(headless_palette()[63], (std::array<std::uint8_t, 3>{50, 33, 26}));
  EXPECT_EQ(headless_palette()[64], (std::array<std::uint8_t, 3>{}));
}

TEST(FrameLoop, AnglesAreBackAfter512Frames) {
  show_state state;
  start_for_test(state, cube_object(50), 512);
  run_frame_loop(state);
  EXPECT_EQ(state.frame_count, 512u);
  // 512 steps make a full turn, so a fixed whole step per frame, whatever its size, has come round
  // to where it began.
  EXPECT_EQ(state.angle_x, 384);
  EXPECT_EQ(state.angle_y, 286);
  EXPECT_EQ(state.angle_z, 0);
}

TEST(FrameLoop, NothingIsDrawnRightOfColumn255) {
  show_state state;
  start_for_test(state, cube_object(50), 1);  // its near corners reach past column 255
  std::uint64_t columns_255 = 0;
  for (int frame = 0; frame < 64; ++frame) {
    draw_frame(state);
    for (int y = 0; y < SCREEN_HEIGHT; ++y) {
      // Counts lit pixels in the last column that may be drawn. Without them the check below would
      // also pass for an object that never came near the edge.
      columns_255 += state.back_buffer[static_cast<std::size_t>(y * SCREEN_WIDTH + 255)] != 0;
      for (int x = 256; x < SCREEN_WIDTH; ++x)
        ASSERT_EQ(state.back_buffer[static_cast<std::size_t>(y * SCREEN_WIDTH + x)], 0);
    }
    // No frame loop runs here, so the test clears and turns by hand; pixels left behind would be
    // counted again in the next frame.
    std::fill(state.back_buffer.begin(), state.back_buffer.end(), std::uint8_t{0});
    advance_angles(state);
  }
  EXPECT_GT(columns_255, 0u);
}

TEST(FrameLoop, ReadyMadeObjectsStayWholeOnScreenAtEveryAngle) {
  // Over a whole turn nothing reaches the first or last row or the edge columns of the
  // drawable 256, as nothing would be cut there.
  for (const char* name : {"cube", "sphere", "torus"}) {
    show_state state;
    start_for_test(state, *ready_made_object(name), 1);
    // One set of bounds gathers the lit pixels of all the angles, so a single frame that reaches
    // too far is enough to fail the object.
    int left = SCREEN_WIDTH, right = -1, top = SCREEN_HEIGHT, bottom = -1;
    for (int frame = 0; frame < ANGLE_STEPS; ++frame) {
      draw_frame(state);
      for (int y = 0; y < SCREEN_HEIGHT; ++y) {
        for (int x = 0; x < SCREEN_WIDTH; ++x) {
          if (state.back_buffer[static_cast<std::size_t>(y * SCREEN_WIDTH + x)] == 0) continue;
          left = std::min(left, x), right = std::max(right, x);
          top = std::min(top, y), bottom = std::max(bottom, y);
        }
      }
      std::fill(state.back_buffer.begin(), state.back_buffer.end(), std::uint8_t{0});
      advance_angles(state);
    }
    // The comparisons are strict because a pixel on the border itself could belong to a shape that
    // was cut there.
    const bool whole = left > 0 && right < 255 && top > 0 && bottom < SCREEN_HEIGHT - 1;
    EXPECT_TRUE(whole) << name << ": columns " << left << "-" << right << ", rows " << top << "-"
                       << bottom;
  }
}

TEST(FrameLoop, ReportAfterShutdown) {
  show_state state;
  start_for_test(state, cube_object(50), 3);
  run_frame_loop(state);
  // Capture starts after the loop, so that the report is the first text in it; rfind with position
  // 0 below tests only the start of the output.
  console_open(console_mode::capture);
  finish_show(state);
  const std::string out = console_output();
  ASSERT_EQ(out.rfind("Verts: 8   Faces: 12\n", 0), 0u) << out;
  // The rate depends on the time the run took, so only its ending is checked, not its number.
  EXPECT_NE(out.find(" fps\n\n"), std::string::npos) << out;
  EXPECT_FALSE(headless_is_open());
  // finish_show gives the buffers up, so a state can't be drawn with again until it is set up
  // anew.
  EXPECT_TRUE(state.back_buffer.empty());
  EXPECT_TRUE(state.phong_map.empty());
}
