// The display in a web page: presenting turns the back buffer into RGBA pixels through the
// palette, in memory that the page's script copies onto its canvas after the frame; the page
// scales it to 4:3. Escape is requested by the page, and the clock is the monotonic one, which
// the page's runtime stops while the spin is paused.

#include "viewer/display_web.h"

#include <array>
#include <cstring>

#include "viewer/display_clock.h"

namespace zm::viewer {

namespace {

struct web_state {
  bool open = false;
  bool escape = false;
  std::uint32_t presented = 0;
  palette_levels palette{};
  std::array<std::uint32_t, 256> colours{};  // RGBA in memory order, alpha 255
  std::array<std::uint8_t, SCREEN_BYTES> indices{};
  std::array<std::uint8_t, 4 * SCREEN_BYTES> rgba{};
};

web_state& state() {
  static web_state s;
  return s;
}

// One palette entry as four bytes red, green, blue, 255 in memory (a little-endian word).
std::uint32_t rgba_word(const std::array<std::uint8_t, 3>& levels) {
  return std::uint32_t{widen_level(levels[0])} | std::uint32_t{widen_level(levels[1])} << 8 |
         std::uint32_t{widen_level(levels[2])} << 16 | 0xFF000000u;
}

void fill_black(web_state& s) {
  for (std::size_t i = 0; i < s.rgba.size(); i += 4) {
    s.rgba[i] = s.rgba[i + 1] = s.rgba[i + 2] = 0;
    s.rgba[i + 3] = 255;
  }
}

}  // namespace

const std::uint8_t* web_display_rgba() { return state().rgba.data(); }
const std::uint8_t* web_display_indices() { return state().indices.data(); }
std::uint32_t web_display_presented_count() { return state().presented; }
const palette_levels& web_display_palette() { return state().palette; }
void web_display_request_escape() { state().escape = true; }

bool display_open(std::string& /*failure*/) {
  web_state& s = state();
  s.open = true;
  s.escape = false;
  s.presented = 0;
  s.palette = palette_levels{};  // the mode starts with an all-black palette
  s.colours.fill(rgba_word({0, 0, 0}));
  s.indices.fill(0);
  fill_black(s);
  return true;
}

void display_close() { state().open = false; }

void display_present(const std::uint8_t* pixels) {
  web_state& s = state();
  std::memcpy(s.indices.data(), pixels, SCREEN_BYTES);
  std::uint8_t* out = s.rgba.data();
  for (int i = 0; i < SCREEN_BYTES; ++i, out += 4) std::memcpy(out, &s.colours[pixels[i]], 4);
  ++s.presented;
}

void display_set_palette(const palette_levels& levels) {
  web_state& s = state();
  for (std::size_t i = 0; i < s.palette.size(); ++i) {
    for (std::size_t c = 0; c < 3; ++c)
      s.palette[i][c] = static_cast<std::uint8_t>(levels[i][c] & 63);
    s.colours[i] = rgba_word(s.palette[i]);
  }
}

bool display_escape() { return state().escape; }

// The page pauses between its own frames; the frame loop never waits on it.
bool display_pause_pressed() { return false; }

void display_refresh() {}

bool display_save_pressed() { return false; }

bool display_shown_picture(std::vector<std::uint8_t>&, int&, int&) { return false; }

std::uint32_t display_ticks() { return display_clock_ticks(); }

double display_seconds() { return display_clock_seconds(); }

// The page is paced by the browser's refreshes and never runs the capped loop.
void display_wait(double) {}

}  // namespace zm::viewer
