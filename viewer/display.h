#pragma once
// The screen, keyboard and clock of the viewer, as the frame loop sees them. Each program links
// exactly one implementation: viewer_sdl (show, a real window), viewer_headless (zmrender and
// the tests, no window) or display_web.cpp (the web page's module, web/). Nothing else in the
// viewer knows about the platform.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace zm::viewer {

inline constexpr int SCREEN_WIDTH = 320;
inline constexpr int SCREEN_HEIGHT = 200;
inline constexpr int SCREEN_BYTES = SCREEN_WIDTH * SCREEN_HEIGHT;  // 64000

// The 256 palette entries, each its 6-bit red, green and blue levels (0 to 63).
using palette_levels = std::array<std::array<std::uint8_t, 3>, 256>;

// A 6-bit palette level widened to 8 bits: (v << 2) | (v >> 4), so 63 becomes 255.
inline constexpr std::uint8_t widen_level(std::uint8_t level) {
  return static_cast<std::uint8_t>((level << 2) | (level >> 4));
}

// Switches to the 320 x 200, 256-colour picture (opens the window) with an all-black palette.
// On failure returns false with one line saying why in failure, and the program stays in text
// mode.
bool display_open(std::string& failure);
// Back to text mode (closes the window).
void display_close();
// Shows the 64000-byte back buffer (palette indices, top row first) at once, without waiting.
void display_present(const std::uint8_t* pixels);
// Loads all 256 palette entries; like the DAC, each keeps the low 6 bits of its levels.
void display_set_palette(const palette_levels& levels);
// True while Escape is down, or when an Escape press (or closing the window) arrived since the
// previous test.
bool display_escape();
// True once for each press of Space since the previous test: the pause key of the window.
// The key events are taken in by display_escape, which the frame loop calls after every frame.
bool display_pause_pressed();
// True once for each press of S since the previous test: the window's save key.
bool display_save_pressed();
// The picture on screen as the window shows it, at the window's size: red, green and blue
// bytes, top row first. False where there is no window.
bool display_shown_picture(std::vector<std::uint8_t>& rgb, int& width, int& height);
// Shows the last presented frame again where the window lost it (resized or uncovered) while
// the spin is paused.
void display_refresh();
// The clock: ticks at 18.2 a second.
std::uint32_t display_ticks();
// The same clock as seconds from a monotonic source, for rates when no tick elapsed.
double display_seconds();
// Sleeps for about the given seconds (a capped frame loop waiting for its next frame).
void display_wait(double seconds);

}  // namespace zm::viewer
