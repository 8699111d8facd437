#pragma once
// The extra controls of the display in a web page (display_web.cpp). The page's script owns
// the canvas: after each frame it takes the picture from here, as 320 x 200 RGBA pixels (the
// palette applied, each level widened by widen_level) ready for the canvas, and the palette
// indices of the same frame. Escape and the Stop button reach the Escape test through
// web_display_request_escape.

#include <cstdint>

#include "viewer/display.h"

namespace zm::viewer {

// The last frame presented as SCREEN_BYTES RGBA quadruples (all black before the first).
const std::uint8_t* web_display_rgba();
// The same frame as palette indices, top row first.
const std::uint8_t* web_display_indices();
// How many frames were presented since the display was opened.
std::uint32_t web_display_presented_count();
// The palette as set, each level kept to its low 6 bits.
const palette_levels& web_display_palette();
// Makes the Escape test true from its next call on.
void web_display_request_escape();

}  // namespace zm::viewer
