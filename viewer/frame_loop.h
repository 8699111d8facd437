#pragma once
// The viewer's run: start-up after the command line, the frame loop that spins the object
// until Escape into its own back buffer, and the shutdown with its report. Everything goes
// through the display of display.h, so the same code drives a window or no window at all.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "viewer/geometry.h"
#include "viewer/object.h"
#include "viewer/phong.h"

namespace zm::viewer {

inline constexpr int START_ANGLE_X = 384;
inline constexpr int START_ANGLE_Y = 286;
inline constexpr int START_ANGLE_Z = 0;

// Everything the viewer owns for the whole run.
struct show_state {
  viewer_object object;
  ring_tables rings;
  std::vector<std::uint8_t> phong_map;    // MAP_BYTES, from start-up to shutdown
  std::vector<std::uint8_t> back_buffer;  // SCREEN_BYTES while the display is open
  std::int16_t angle_x = START_ANGLE_X, angle_y = START_ANGLE_Y, angle_z = START_ANGLE_Z;
  std::uint32_t frame_count = 0;
  std::uint32_t start_ticks = 0, end_ticks = 0;
  double start_seconds = 0, end_seconds = 0;
  vec3 view_vector, u_vector, v_vector;
  std::int16_t visible_count = 0;
  rotation_matrix rotation{};
  double frame_period = 0;    // seconds from frame to frame under a cap; 0 runs uncapped
  double next_frame_due = 0;  // display_seconds at which the next frame may start
  // What S in the window does with the picture on screen (show saves it); none does nothing.
  void (*save_picture)(show_state&) = nullptr;
  std::string picture_name;  // the start of a saved picture's name: the data file's stem
};

// Start-up: loads the data file, builds the ring tables and the phong map (with their console
// lines), opens the display, loads the palette and sets the start angles and clock.
void start_show(show_state& state, const std::string& data_file, std::string_view typed);

// The start-up after loading state.object: the map storage, the end of the loading line, the
// ring tables and the phong map, the display, the palette and reset_frame_loop.
void start_after_loading(show_state& state);

// Sets the start angles, the frame count and the clock readings of the frame loop.
void reset_frame_loop(show_state& state);

// Caps the frame loop at frames_per_second (0: as fast as it can, as the original ran).
void set_frame_rate_cap(show_state& state, std::uint32_t frames_per_second);

// Everything of a frame before the triangles: the reference vectors, culling, rotation and
// projection and the depth order, leaving the sorted records for draw_faces.
void prepare_frame(show_state& state);

// Draws one frame into the back buffer: the reference vectors, culling, rotation and
// projection, depth order and the triangles. Does not present or clear.
void draw_frame(show_state& state);

// Sets the 64000 bytes of the back buffer to 0.
void clear_frame(show_state& state);

// The angles' step after a frame: 1, 2 and 4, modulo 512.
void advance_angles(show_state& state);

// One turn of the frame loop: count, draw, present, clear, step the angles.
void run_one_frame(show_state& state);

// The frame loop: run_one_frame until the Escape test is true (at least one frame). Under a
// cap, the time until the next frame is due is slept away in short slices with an Escape test
// after each, so a key still ends the loop at once. Space holds the spin until Space again (or
// Escape), the last frame on screen and the paused time left out of the rate. Allocates
// nothing.
void run_frame_loop(show_state& state);

// Shutdown without the report: the clock reading, the phong map released, the display closed
// (the object stays, for a caller's own report).
void stop_show(show_state& state);

// Shutdown and report: stop_show, the object released, then the lines "Verts: V   Faces: F",
// the frame rate and an empty line.
void finish_show(show_state& state);

// "33.12 fps": frames x 18.2 / ticks, or from the seconds where no tick elapsed.
std::string frame_rate_text(std::uint32_t frames, std::uint32_t ticks, double seconds);

}  // namespace zm::viewer
