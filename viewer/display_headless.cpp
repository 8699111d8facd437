// The display without a window: presenting copies the frame into memory, the palette is kept,
// the Escape test turns true after a chosen number of frames, and the clock is monotonic.

#include "viewer/display_headless.h"

#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

#include "viewer/display.h"
#include "viewer/display_clock.h"

namespace zm::viewer {

namespace {

// Everything the display functions and the headless controls share. With the defaults the first
// Escape test is already true and no frame is kept.
struct headless_state {
  bool open = false;
  std::uint32_t escape_after = 1;
  std::uint32_t escape_tests = 0;
  std::uint64_t presented = 0;
  std::vector<std::uint8_t> last = std::vector<std::uint8_t>(SCREEN_BYTES, 0);
  std::vector<std::uint8_t> kept;
  std::size_t kept_capacity = 0;
  std::size_t kept_count = 0;
  palette_levels palette{};
};

// One state for the whole process, built on first use. Access to it is not locked.
headless_state& state() {
  static headless_state s;
  return s;
}

}  // namespace

// Replaces the buffers as well, so frame pointers handed out earlier must not be used afterwards.
void headless_reset() { state() = headless_state{}; }

void headless_set_escape_after(std::uint32_t frames) {
  // 0 counts as 1. With 3, the tests give false, false, true, counted afresh from this call.
  state().escape_after = frames == 0 ? 1 : frames;
  state().escape_tests = 0;
}

void headless_keep_frames(std::size_t capacity) {
  headless_state& s = state();
  // Frames lie end to end in one block, so a capacity of 2 takes 128000 bytes. A new call discards
  // the frames kept so far and may move the block.
  s.kept.assign(capacity * SCREEN_BYTES, 0);
  s.kept_capacity = capacity;
  s.kept_count = 0;
}

std::size_t headless_kept_count() { return state().kept_count; }

// The index must be below headless_kept_count(); it is not checked here.
const std::uint8_t* headless_kept_frame(std::size_t index) {
  return state().kept.data() + index * SCREEN_BYTES;
}

// The pointer shows the live buffer: the next display_present overwrites what it points to.
const std::uint8_t* headless_last_frame() { return state().last.data(); }

std::uint64_t headless_presented_count() { return state().presented; }

const palette_levels& headless_palette() { return state().palette; }

bool headless_is_open() { return state().open; }

// Only the palette starts afresh; the frame counts, kept frames and Escape setting made before
// opening stay in force.
bool display_open(std::string& /*failure*/) {
  headless_state& s = state();
  s.open = true;
  s.palette = palette_levels{};  // setting the mode loads a palette whose entry 0 is black
  return true;
}

void display_close() { state().open = false; }

void display_present(const std::uint8_t* pixels) {
  headless_state& s = state();
  std::memcpy(s.last.data(), pixels, SCREEN_BYTES);
  // Once the store is full, frames still update last and the presented count.
  if (s.kept_count < s.kept_capacity) {
    std::memcpy(s.kept.data() + s.kept_count * SCREEN_BYTES, pixels, SCREEN_BYTES);
    ++s.kept_count;
  }
  ++s.presented;
}

// The mask wraps a level rather than limiting it: 64 becomes 0 and 255 becomes 63.
void display_set_palette(const palette_levels& levels) {
  palette_levels& palette = state().palette;
  for (std::size_t i = 0; i < palette.size(); ++i)
    for (std::size_t c = 0; c < 3; ++c)
      palette[i][c] = static_cast<std::uint8_t>(levels[i][c] & 63);
}

bool display_escape() {
  headless_state& s = state();
  // Counts calls, not presented frames, so the frame loop must test once per frame for the two to
  // agree.
  ++s.escape_tests;
  return s.escape_tests >= s.escape_after;
}

// No key is ever pressed without a window.
bool display_pause_pressed() { return false; }

void display_refresh() {}

bool display_save_pressed() { return false; }

bool display_shown_picture(std::vector<std::uint8_t>&, int&, int&) { return false; }

std::uint32_t display_ticks() { return display_clock_ticks(); }

double display_seconds() { return display_clock_seconds(); }

void display_wait(double seconds) {
  std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

}  // namespace zm::viewer
