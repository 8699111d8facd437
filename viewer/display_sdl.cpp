// The viewer's screen, keyboard and clock in an SDL2 window.
//
// The 320 x 200 back buffer is shown at 4:3, the shape a VGA monitor gave it (each row 1.2 times
// as tall as a pixel is wide), scaled by vga_picture_draw straight into the window's surface,
// which SDL then puts on the screen as it stands (shared memory on X11, the compositor's buffer
// elsewhere). The picture is made on the CPU, in one pass, at the window's own size: the same
// picture that zmrender --vga writes, on any machine, with or without a GPU, and without a
// graphics driver's threads copying and scaling it again each frame.

#define SDL_MAIN_HANDLED
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstring>
#include <thread>
#include <vector>

#include "viewer/display.h"
#include "viewer/display_clock.h"
#include "viewer/picture_png.h"
#include "viewer/vga_picture.h"

namespace zm::viewer {

namespace {

SDL_Window* window = nullptr;
bool sdl_started = false;

palette_levels palette{};              // 6-bit levels as set, all black at first
std::uint32_t colour_table[256] = {};  // the same as 0xFFRRGGBB
bool palette_changed = true;

vga_scaler scaler;                   // fitted to the window surface's size
std::vector<std::uint32_t> staging;  // the picture, where the surface has another pixel format

bool escape_pressed = false;  // an Escape press arrived since the last test
bool quit_requested = false;  // the window was closed (or the process asked to end)
bool pause_pressed = false;   // a Space press arrived since the last test
bool save_pressed = false;    // an S press arrived since the last test
bool needs_redraw = false;    // the window was resized or uncovered since the last picture

std::vector<std::uint8_t> last_frame;  // the frame last presented, for display_refresh

// Surfaces whose 32-bit pixels are laid out as 0x..RRGGBB take the picture directly.
bool takes_picture_directly(const SDL_Surface& surface) {
  return surface.format->format == SDL_PIXELFORMAT_RGB888 ||
         surface.format->format == SDL_PIXELFORMAT_ARGB8888;
}

// Draws the frame into the window surface at its current size; false when there is none
// (minimised, or the window system refused it).
bool draw_into_surface(SDL_Surface* surface, const std::uint8_t* pixels) {
  if (!surface || surface->w <= 0 || surface->h <= 0) return false;
  if (scaler.width != surface->w || scaler.height != surface->h)
    vga_scaler_fit(scaler, surface->w, surface->h);
  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return false;
  const std::size_t pitch = static_cast<std::size_t>(surface->w) * sizeof(std::uint32_t);
  if (takes_picture_directly(*surface)) {
    vga_picture_draw(scaler, pixels, colour_table, static_cast<std::uint32_t*>(surface->pixels),
                     static_cast<std::size_t>(surface->pitch));
  } else {
    staging.resize(static_cast<std::size_t>(surface->w) * static_cast<std::size_t>(surface->h));
    vga_picture_draw(scaler, pixels, colour_table, staging.data(), pitch);
    SDL_ConvertPixels(surface->w, surface->h, SDL_PIXELFORMAT_ARGB8888, staging.data(),
                      static_cast<int>(pitch), surface->format->format, surface->pixels,
                      surface->pitch);
  }
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  return true;
}

// F11: the whole screen at the desktop's own mode, or back to the window.
void toggle_full_screen() {
  const bool full = SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP;
  SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  needs_redraw = true;
}

void handle_event(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT: quit_requested = true; break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) quit_requested = true;
      if (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
          event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
        needs_redraw = true;
      break;
    case SDL_KEYDOWN:
      if (event.key.keysym.scancode == SDL_SCANCODE_ESCAPE) escape_pressed = true;
      if (event.key.repeat) break;
      if (event.key.keysym.scancode == SDL_SCANCODE_SPACE) pause_pressed = true;
      if (event.key.keysym.scancode == SDL_SCANCODE_S) save_pressed = true;
      if (event.key.keysym.scancode == SDL_SCANCODE_F11) toggle_full_screen();
      break;
    default: break;
  }
}

// The first window size: the largest whole multiple of 320 x 240 that fits the usable part of
// the screen with room for the window's frame, at least 320 x 240.
void first_window_size(int& width, int& height) {
  int factor = 1;
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) == 0) {
    int by_width = usable.w * 9 / 10 / 320;
    int by_height = usable.h * 9 / 10 / 240;
    factor = std::max(1, std::min(by_width, by_height));
  }
  width = 320 * factor;
  height = 240 * factor;
}

std::string failure_line(const std::string& why) { return "Cannot open the display: " + why; }

bool is_blind_driver(const char* name) {
  return std::strcmp(name, "offscreen") == 0 || std::strcmp(name, "dummy") == 0 ||
         std::strcmp(name, "evdev") == 0;
}

bool environment_has(const char* name) {
  const char* value = SDL_getenv(name);
  return value && *value;
}

// Unless the user chose a video driver, tries only those that can show a window: never the
// offscreen or dummy ones SDL would otherwise fall back to, and Wayland only where a compositor
// can be found at all (probing it without one prints a complaint of its own on stderr).
void choose_video_drivers() {
  if (environment_has("SDL_VIDEODRIVER")) return;
  bool wayland_reachable = environment_has("WAYLAND_DISPLAY") || environment_has("XDG_RUNTIME_DIR");
  std::string drivers;
  for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
    const char* name = SDL_GetVideoDriver(i);
    if (!name || is_blind_driver(name)) continue;
    if (std::strcmp(name, "wayland") == 0 && !wayland_reachable) continue;
    if (!drivers.empty()) drivers += ',';
    drivers += name;
  }
  if (!drivers.empty()) SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
}

std::string no_display_reason() {
  if (!environment_has("DISPLAY") && !environment_has("WAYLAND_DISPLAY"))
    return "no display available (neither DISPLAY nor WAYLAND_DISPLAY is set)";
  const char* error = SDL_GetError();
  return std::string("no display available (") + (error && *error ? error : "unknown reason") + ")";
}

}  // namespace

bool display_open(std::string& failure) {
  if (window) return true;
  SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
  choose_video_drivers();
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    failure = failure_line(no_display_reason());
    SDL_Quit();
    return false;
  }
  sdl_started = true;
  // A driver that shows nothing is no display, even when the user picked it.
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver || is_blind_driver(driver)) {
    failure = failure_line(std::string("no display available (SDL video driver \"") +
                           (driver ? driver : "none") + "\" shows no window)");
    display_close();
    return false;
  }
  int width = 0, height = 0;
  first_window_size(width, height);
  window = SDL_CreateWindow("show", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                            SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  // On X11 the surface goes to the screen through the server's shared memory (no graphics
  // driver in between). Other drivers have no surface of their own and put it on the screen
  // through a renderer, which this hint would forbid. A user's SDL_FRAMEBUFFER_ACCELERATION
  // still decides.
  if (std::strcmp(driver, "x11") == 0) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_Surface* surface = window ? SDL_GetWindowSurface(window) : nullptr;
  if (!surface) {
    failure = failure_line(SDL_GetError());
    display_close();
    return false;
  }
  palette = palette_levels{};
  palette_changed = true;
  escape_pressed = false;
  quit_requested = false;
  pause_pressed = false;
  save_pressed = false;
  needs_redraw = false;
  last_frame.assign(SCREEN_BYTES, 0);
  // A first black picture, so the window never shows stale contents.
  SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
  SDL_UpdateWindowSurface(window);
  return true;
}

void display_close() {
  scaler = vga_scaler{};
  staging = {};
  last_frame = {};
  if (window) SDL_DestroyWindow(window);
  window = nullptr;
  if (sdl_started) SDL_Quit();
  sdl_started = false;
}

void display_present(const std::uint8_t* pixels) {
  if (!window) return;
  if (palette_changed) {
    vga_colour_table(palette, colour_table);
    palette_changed = false;
  }
  // After a resize SDL makes a new surface of the new size.
  if (draw_into_surface(SDL_GetWindowSurface(window), pixels)) SDL_UpdateWindowSurface(window);
  std::memcpy(last_frame.data(), pixels, SCREEN_BYTES);
  needs_redraw = false;
}

void display_refresh() {
  if (!window || !needs_redraw) return;
  needs_redraw = false;
  if (draw_into_surface(SDL_GetWindowSurface(window), last_frame.data()))
    SDL_UpdateWindowSurface(window);
}

bool display_save_pressed() {
  const bool pressed = save_pressed;
  save_pressed = false;
  return pressed;
}

bool display_shown_picture(std::vector<std::uint8_t>& rgb, int& width, int& height) {
  SDL_Surface* surface = window ? SDL_GetWindowSurface(window) : nullptr;
  if (!surface || surface->w <= 0 || surface->h <= 0) return false;
  width = surface->w;
  height = surface->h;
  vga_scaler picture_scaler;
  vga_scaler_fit(picture_scaler, width, height);
  const std::size_t pitch = static_cast<std::size_t>(width) * sizeof(std::uint32_t);
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) *
                                    static_cast<std::size_t>(height));
  vga_picture_draw(picture_scaler, last_frame.data(), colour_table, pixels.data(), pitch);
  rgb = rgb_bytes(pixels.data(), width, height, pitch);
  return true;
}

bool display_pause_pressed() {
  const bool pressed = pause_pressed;
  pause_pressed = false;
  return pressed;
}

void display_set_palette(const palette_levels& levels) {
  // The DAC keeps the low 6 bits of each level.
  for (std::size_t i = 0; i < palette.size(); ++i)
    for (std::size_t c = 0; c < 3; ++c)
      palette[i][c] = static_cast<std::uint8_t>(levels[i][c] & 63);
  palette_changed = true;
}

bool display_escape() {
  if (!window) return false;
  SDL_Event event;
  while (SDL_PollEvent(&event)) handle_event(event);
  const Uint8* keys = SDL_GetKeyboardState(nullptr);
  bool down = keys && keys[SDL_SCANCODE_ESCAPE];
  bool result = down || escape_pressed || quit_requested;
  escape_pressed = false;
  return result;
}

std::uint32_t display_ticks() { return display_clock_ticks(); }

double display_seconds() { return display_clock_seconds(); }

void display_wait(double seconds) {
  std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

}  // namespace zm::viewer
