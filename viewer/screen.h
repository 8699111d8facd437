#pragma once
// The viewer's screen operations, on top of the platform display of display.h: the back buffer
// that every frame is drawn into, presenting and clearing it, and the palette.

#include <cstdint>
#include <vector>

#include "viewer/display.h"

// Obtains the 64000-byte back buffer, fills it with 0, then opens the display. Where the
// display cannot be opened, says why in one line and ends with status 1, still in text mode.
void open_display(std::vector<std::uint8_t>& back_buffer);

// Closes the display and releases the back buffer.
void close_display(std::vector<std::uint8_t>& back_buffer);

// Shows the back buffer at once.
void present_frame(const std::uint8_t* back_buffer);

// Sets the 64000 bytes of the back buffer to 0.
void clear_frame(std::uint8_t* back_buffer);

// Sets one palette entry to 6-bit levels.
void set_palette_entry(int index, int red, int green, int blue);
