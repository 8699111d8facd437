#pragma once
// The extra controls of the display without a window (display_headless.cpp): when its Escape
// test turns true, what it keeps of the frames presented, and the palette it was given.

#include <cstddef>
#include <cstdint>

#include "viewer/display.h"

namespace zm::viewer {

// Back to the state of a fresh program: closed, all-black palette, nothing kept, and an
// Escape test that is true from its first call on.
void headless_reset();

// The Escape test returns false for its first frames - 1 calls and true from then on, so that
// the frame loop draws exactly frames frames (at least one).
void headless_set_escape_after(std::uint32_t frames);

// Keeps a copy of each of the next capacity frames presented (the storage is obtained here,
// not while presenting); later frames are not kept. 0 keeps none.
void headless_keep_frames(std::size_t capacity);

// The kept frames, SCREEN_BYTES each, the first presented first.
std::size_t headless_kept_count();
const std::uint8_t* headless_kept_frame(std::size_t index);

// The last frame presented (all zeros before the first), and how many were presented.
const std::uint8_t* headless_last_frame();
std::uint64_t headless_presented_count();

// The palette as set so far (entries never set are 0, 0, 0) and whether the display is open.
const palette_levels& headless_palette();
bool headless_is_open();

}  // namespace zm::viewer
