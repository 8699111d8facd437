#include "viewer/frame_loop.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "common/console.h"
#include "common/runtime_error.h"
#include "viewer/display.h"
#include "viewer/load_object.h"
#include "viewer/rasterizer.h"
#include "viewer/trig_tables.h"
#include "viewer/visibility.h"

namespace zm::viewer {

using namespace zm::common;

namespace {

// Obtains the back buffer, all 0, then opens the display. Where the display cannot be opened,
// says why in one line and ends with status 1, still in text mode.
void open_display(show_state& state) {
  state.back_buffer.assign(SCREEN_BYTES, 0);
  // Switching the mode leaves the text screen: the progress row is finished as it stands.
  console_finish();
  std::string failure;
  if (!display_open(failure)) stop_with_message(failure);
}

// The longest sleep between two Escape tests while a capped loop waits for its next frame.
constexpr double WAIT_SLICE_SECONDS = 0.004;

// Waits until the next frame is due, testing Escape before each slice of sleep; true when the
// test was true. A loop that fell more than a frame behind starts its schedule again from now
// instead of rushing to catch up.
bool wait_for_next_frame(show_state& state) {
  state.next_frame_due += state.frame_period;
  const double now = display_seconds();
  if (state.next_frame_due < now - state.frame_period) state.next_frame_due = now;
  for (;;) {
    if (display_escape()) return true;
    const double remaining = state.next_frame_due - display_seconds();
    if (remaining <= 0) return false;
    display_wait(std::min(remaining, WAIT_SLICE_SECONDS));
  }
}

// How often a paused loop looks for its keys.
constexpr double PAUSE_SLICE_SECONDS = 0.01;

// Holds the spin with its last frame on screen until Space again (false) or Escape (true). The
// time paused is left out of the report's rate: the clock's start moves on by it.
bool hold_while_paused(show_state& state) {
  const std::uint32_t ticks = display_ticks();
  const double seconds = display_seconds();
  bool escaped = false;
  for (;;) {
    if (display_escape()) {
      escaped = true;
      break;
    }
    if (display_pause_pressed()) break;
    if (display_save_pressed() && state.save_picture) state.save_picture(state);
    display_refresh();
    display_wait(PAUSE_SLICE_SECONDS);
  }
  const double paused = display_seconds() - seconds;
  state.start_ticks += display_ticks() - ticks;
  state.start_seconds += paused;
  state.next_frame_due += paused;
  return escaped;
}

// Closes the display and releases the back buffer.
void close_display(show_state& state) {
  display_close();
  state.back_buffer.clear();
  state.back_buffer.shrink_to_fit();
}

}  // namespace

void start_show(show_state& state, const std::string& data_file, std::string_view typed) {
  load_object(data_file, typed, state.object);
  start_after_loading(state);
}

void start_after_loading(show_state& state) {
  state.phong_map.assign(MAP_BYTES, 0);
  console_end_line();
  build_ring_tables(state.rings);
  build_phong_map(state.rings, state.phong_map.data());
  open_display(state);
  display_set_palette(build_palette(16, 8, 8, 63, 32, 32, 63, 63, 32, 1, 63));
  reset_frame_loop(state);
}

void reset_frame_loop(show_state& state) {
  state.angle_x = START_ANGLE_X;
  state.angle_y = START_ANGLE_Y;
  state.angle_z = START_ANGLE_Z;
  state.frame_count = 0;
  state.start_ticks = display_ticks();
  state.start_seconds = display_seconds();
  state.next_frame_due = state.start_seconds;
}

void set_frame_rate_cap(show_state& state, std::uint32_t frames_per_second) {
  state.frame_period = frames_per_second == 0 ? 0 : 1.0 / frames_per_second;
  state.next_frame_due = state.start_seconds;
}

void prepare_frame(show_state& state) {
  viewer_object& object = state.object;
  const int last = ANGLE_STEPS - 1;
  state.view_vector = {0, 0, -512};
  state.u_vector = {-512, 0, 0};
  state.v_vector = {0, -512, 0};
  rotate_vector(state.view_vector, last - state.angle_x, last - state.angle_y,
                last - state.angle_z);
  rotate_vector(state.u_vector, last - state.angle_x, last - state.angle_y, last - state.angle_z);
  rotate_vector(state.v_vector, last - state.angle_x, last - state.angle_y, last - state.angle_z);
  // The culling first, so that the gathering finds the vertices just projected in the cache.
  cull_faces(object, state.view_vector);
  state.rotation = build_rotation(state.angle_x, state.angle_y, state.angle_z);
  project_vertices(object, state.rotation, state.u_vector, state.v_vector);
  state.visible_count = gather_front_faces(object);
  sort_by_depth(object, state.visible_count);
}

void draw_frame(show_state& state) {
  prepare_frame(state);
  draw_faces(state.object, render_target{state.back_buffer.data(), state.phong_map.data()});
}

void clear_frame(show_state& state) { std::memset(state.back_buffer.data(), 0, SCREEN_BYTES); }

void advance_angles(show_state& state) {
  state.angle_x = static_cast<std::int16_t>((state.angle_x + 1) % ANGLE_STEPS);
  state.angle_y = static_cast<std::int16_t>((state.angle_y + 2) % ANGLE_STEPS);
  state.angle_z = static_cast<std::int16_t>((state.angle_z + 4) % ANGLE_STEPS);
}

void run_one_frame(show_state& state) {
  ++state.frame_count;
  draw_frame(state);
  display_present(state.back_buffer.data());
  clear_frame(state);
  advance_angles(state);
}

void run_frame_loop(show_state& state) {
  for (;;) {
    run_one_frame(state);
    bool escaped = state.frame_period > 0 ? wait_for_next_frame(state) : display_escape();
    if (display_save_pressed() && state.save_picture) state.save_picture(state);
    if (!escaped && display_pause_pressed()) escaped = hold_while_paused(state);
    if (escaped) break;
  }
}

std::string frame_rate_text(std::uint32_t frames, std::uint32_t ticks, double seconds) {
  double rate = 0;
  if (ticks != 0)
    rate = frames * 18.2 / ticks;
  else if (seconds > 0)
    rate = frames / seconds;  // no tick elapsed: the monotonic clock's own time
  char text[64];
  std::snprintf(text, sizeof text, "%5.2f fps", rate);
  return text;
}

void stop_show(show_state& state) {
  state.end_ticks = display_ticks();
  state.end_seconds = display_seconds();
  state.phong_map.clear();
  state.phong_map.shrink_to_fit();
  close_display(state);
}

void finish_show(show_state& state) {
  stop_show(state);
  const int vertex_count = state.object.vertex_count;
  const int face_count = state.object.face_count;
  state.object = viewer_object{};
  console_line("Verts: " + std::to_string(vertex_count) +
               "   Faces: " + std::to_string(face_count));
  console_line(frame_rate_text(state.frame_count, state.end_ticks - state.start_ticks,
                               state.end_seconds - state.start_seconds));
  console_line("");
}

}  // namespace zm::viewer
