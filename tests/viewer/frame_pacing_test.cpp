// The capped frame loop's pacing on a display of its own whose clock runs only when the loop
// waits or a frame takes its time: the frames' start times, the report's rate (ticks from the
// display clock's microseconds), the restart after a late frame and the Escape in a wait.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "common/console.h"
#include "viewer/display.h"
#include "viewer/display_clock.h"
#include "viewer/frame_loop.h"

using namespace zm::common;
using namespace zm::viewer;

namespace {

// The clock in microseconds. It starts part of the way into a tick, as a run's clock does.
struct pacing_display {
  std::uint64_t now = 123'456;
  std::uint64_t escape_at = UINT64_MAX;    // Escape tests are true from then on
  std::vector<std::uint64_t> frame_costs;  // what presenting frame n takes (0 past the end)
  std::vector<std::uint64_t> presented;    // when each frame was presented
  std::vector<std::uint64_t> pauses;       // when Space is pressed, in order
  std::size_t pauses_seen = 0;
};
pacing_display shown;

// A run at the cap until Escape at escape_at; the report's rate line.
std::string run_capped(std::uint32_t cap, std::uint64_t escape_at,
                       std::vector<std::uint64_t> frame_costs = {},
                       std::vector<std::uint64_t> pauses = {}) {
  shown = pacing_display{};
  shown.escape_at = shown.now + escape_at;
  shown.frame_costs = std::move(frame_costs);
  for (std::uint64_t at : pauses) shown.pauses.push_back(shown.now + at);
  console_open(console_mode::capture);
  show_state state;
  start_after_loading(state);
  set_frame_rate_cap(state, cap);
  run_frame_loop(state);
  finish_show(state);
  const std::string out = console_output();
  const std::size_t end = out.rfind(" fps\n");
  const std::size_t start = out.rfind('\n', end);
  return out.substr(start + 1, end - start - 1);
}

// Microseconds of the run at which frame n was presented.
double at(std::size_t n) { return static_cast<double>(shown.presented[n] - 123'456); }

}  // namespace

namespace zm::viewer {

bool display_open(std::string&) { return true; }
void display_close() {}
void display_present(const std::uint8_t*) {
  const std::size_t n = shown.presented.size();
  shown.presented.push_back(shown.now);
  if (n < shown.frame_costs.size()) shown.now += shown.frame_costs[n];
}
void display_set_palette(const palette_levels&) {}
bool display_escape() { return shown.now >= shown.escape_at; }
bool display_pause_pressed() {
  if (shown.pauses_seen == shown.pauses.size() || shown.now < shown.pauses[shown.pauses_seen])
    return false;
  ++shown.pauses_seen;
  return true;
}
void display_refresh() {}
bool display_save_pressed() { return false; }
bool display_shown_picture(std::vector<std::uint8_t>&, int&, int&) { return false; }
std::uint32_t display_ticks() { return ticks_from_microseconds(shown.now); }
double display_seconds() { return static_cast<double>(shown.now) / 1e6; }
void display_wait(double seconds) {
  shown.now += std::max<std::uint64_t>(1, static_cast<std::uint64_t>(std::ceil(seconds * 1e6)));
}

}  // namespace zm::viewer

// Over three seconds the frames start on the cap's schedule, to the microsecond, and the report
// says the cap to within 3 %, as a window's run does.
TEST(FramePacing, FramesStartOnTheCapsScheduleAndTheReportSaysTheCap) {
  for (std::uint32_t cap : {25u, 60u, 70u, 1000u}) {
    const std::string rate = run_capped(cap, 3'000'000 + 500'000 / cap);  // half a period more
    ASSERT_EQ(shown.presented.size(), 3u * cap + 1) << cap;
    for (std::size_t n = 0; n < shown.presented.size(); ++n)
      ASSERT_NEAR(at(n), 1e6 * static_cast<double>(n) / cap, 2.0) << cap << " frame " << n;
    EXPECT_NEAR(std::stod(rate), cap, cap * 0.03) << cap << ": " << rate;
  }
}

// A frame late by less than a period keeps the schedule (the next one comes sooner); one late
// by more starts it again from when it ended, with no burst of frames to catch up.
TEST(FramePacing, ALateFrameKeepsTheScheduleAndAVeryLateOneRestartsIt) {
  run_capped(50, 400'000, {0, 0, 0, 30'000});  // frame 3 ends 10 ms after frame 4 was due
  ASSERT_GE(shown.presented.size(), 7u);
  EXPECT_NEAR(at(4), 90'000, 2.0);
  EXPECT_NEAR(at(5), 100'000, 2.0);
  EXPECT_NEAR(at(6), 120'000, 2.0);

  run_capped(50, 400'000, {0, 0, 0, 50'000});  // frame 3 ends 10 ms after frame 5 was due
  ASSERT_GE(shown.presented.size(), 7u);
  EXPECT_NEAR(at(4), 110'000, 2.0);
  EXPECT_NEAR(at(5), 130'000, 2.0);
  EXPECT_NEAR(at(6), 150'000, 2.0);
}

// Escape in the middle of a one-second wait ends the loop within one slice of the wait.
TEST(FramePacing, EscapeInAWaitEndsTheLoopAtOnce) {
  run_capped(1, 1'300'000);
  EXPECT_EQ(shown.presented.size(), 2u);
  EXPECT_LE(shown.now - shown.escape_at, 4'000u);
}

// Space holds the spin: no frame is presented until Space again, the schedule goes on from
// there, and the report's rate leaves the pause out. Escape during a pause ends the run.
TEST(FramePacing, APauseHoldsTheFramesAndIsLeftOutOfTheRate) {
  const std::uint32_t cap = 50;
  // 1 s of frames, 2 s paused, 1 s of frames.
  std::string rate = run_capped(cap, 4'000'000 + 10'000, {}, {1'000'000, 3'000'000});
  ASSERT_EQ(shown.pauses_seen, 2u);
  for (std::size_t n = 1; n < shown.presented.size(); ++n)
    EXPECT_FALSE(at(n) > 1'000'000 + 20'000 && at(n) < 3'000'000) << "frame " << n;
  EXPECT_NEAR(static_cast<double>(shown.presented.size()), 2.0 * cap + 1, 2) << rate;
  EXPECT_NEAR(std::stod(rate), cap, cap * 0.05) << rate;

  rate = run_capped(cap, 2'000'000, {}, {1'000'000});  // Escape while paused
  EXPECT_EQ(shown.pauses_seen, 1u);
  EXPECT_NEAR(static_cast<double>(shown.presented.size()), cap + 1.0, 2) << rate;
  EXPECT_NEAR(std::stod(rate), cap, cap * 0.05) << rate;
}
