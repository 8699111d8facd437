/*
 * Ties the viewer's back buffer to the platform display. open_display comes first, because
 * clear_frame writes SCREEN_BYTES bytes through a bare pointer and relies on the buffer having
 * that size.
 */
#include "viewer/screen.h"

#include <cstring>
#include <string>

#include "common/console.h"
#include "common/runtime_error.h"

void open_display(std::vector<std::uint8_t>& back_buffer) {
  back_buffer.assign(SCREEN_BYTES, 0);
  clear_frame(back_buffer.data());
  // Switching the mode leaves the text screen: the progress row is finished as it stands.
  console_finish();
  std::string failure;
  if (!display_open(failure)) stop_with_message(failure);
}

void close_display(std::vector<std::uint8_t>& back_buffer) {
  display_close();
  back_buffer.clear();
  // Clearing alone would keep the capacity; this asks for the memory itself to be given back.
  back_buffer.shrink_to_fit();
}

void present_frame(const std::uint8_t* back_buffer) { display_present(back_buffer); }

void clear_frame(std::uint8_t* back_buffer) { std::memset(back_buffer, 0, SCREEN_BYTES); }

void set_palette_entry(int index, int red, int green, int blue) {
  display_set_palette(index, red, green, blue);
}
