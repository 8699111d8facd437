#pragma once
// The screen, keyboard and clock of the viewer, as the frame loop sees them. Each program links
// exactly one implementation: display_sdl.cpp (show, a real window) or display_headless.cpp
// (zmrender and the tests, no window). Nothing else in the viewer knows about the platform.

#include <cstdint>
#include <string>

inline constexpr int SCREEN_WIDTH = 320;
inline constexpr int SCREEN_HEIGHT = 200;
inline constexpr int SCREEN_BYTES = SCREEN_WIDTH * SCREEN_HEIGHT;  // 64000

// Switches to the 320 x 200, 256-colour picture (opens the window). On failure returns false
// with one line saying why in failure, and the program stays in text mode.
bool display_open(std::string& failure);
// Back to text mode (closes the window).
void display_close();
// Shows the 64000-byte back buffer (palette indices, top row first) at once, without waiting.
void display_present(const std::uint8_t* pixels);
// Sets one palette entry to 6-bit levels (0 to 63 each).
void display_set_palette(int index, int red, int green, int blue);
// True while Escape is down, or when an Escape press (or closing the window) arrived since the
// previous test.
bool display_escape();
// The clock: ticks at 18.2 a second.
std::uint32_t display_ticks();
// The same clock as seconds from a monotonic source, for rates when no tick elapsed.
double display_seconds();
