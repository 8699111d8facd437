// The viewer's screen, keyboard and clock in an SDL2 window.
//
// The 320 x 200 back buffer is shown at 4:3, the shape a VGA monitor gave it (each row 1.2 times
// as tall as a pixel is wide). Stretching 200 rows straight onto a 4:3 window with nearest
// sampling makes some rows one pixel taller than others, and linear sampling blurs the picture.
// So each frame goes through two stages: a nearest upscale by whole pixels into a target texture
// at least as large as the picture's place in the window, then a linear downscale by less than
// two onto that place, the window's largest 4:3 rectangle (the rest stays black). Edges stay
// sharp and every row gets the same height, give or take a blended pixel at its border.

#define SDL_MAIN_HANDLED
#include <SDL.h>

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "viewer/display.h"
#include "viewer/display_clock.h"

namespace {

SDL_Window* window = nullptr;
SDL_Renderer* renderer = nullptr;
SDL_Texture* frame_texture = nullptr;    // 320 x 200, streaming, the converted back buffer
SDL_Texture* upscale_texture = nullptr;  // whole-pixel upscale, render target
int upscale_x = 0, upscale_y = 0;        // its factors; 0 until made
bool targets_supported = false;
bool sdl_started = false;

palette_levels palette{};              // 6-bit levels as set, all black at first
std::uint32_t colour_table[256] = {};  // the same as 32-bit ARGB
bool palette_changed = true;

bool escape_pressed = false;  // an Escape press arrived since the last test
bool quit_requested = false;  // the window was closed (or the process asked to end)

void rebuild_colour_table() {
  for (std::size_t i = 0; i < palette.size(); ++i) {
    const std::uint32_t red = widen_level(palette[i][0]);
    const std::uint32_t green = widen_level(palette[i][1]);
    const std::uint32_t blue = widen_level(palette[i][2]);
    colour_table[i] = 0xFF000000u | red << 16 | green << 8 | blue;
  }
  palette_changed = false;
}

void destroy_upscale_texture() {
  if (upscale_texture) SDL_DestroyTexture(upscale_texture);
  upscale_texture = nullptr;
  upscale_x = upscale_y = 0;
}

void destroy_textures() {
  destroy_upscale_texture();
  if (frame_texture) SDL_DestroyTexture(frame_texture);
  frame_texture = nullptr;
}

bool make_frame_texture() {
  frame_texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                    SCREEN_WIDTH, SCREEN_HEIGHT);
  if (!frame_texture) return false;
  SDL_SetTextureScaleMode(frame_texture, SDL_ScaleModeNearest);
  return true;
}

// The largest 4:3 rectangle of an area, centred.
SDL_Rect picture_rect(int width, int height) {
  SDL_Rect r{0, 0, width, height};
  if (static_cast<long>(width) * 3 > static_cast<long>(height) * 4) {
    r.w = height * 4 / 3;
  } else {
    r.h = width * 3 / 4;
  }
  r.x = (width - r.w) / 2;
  r.y = (height - r.h) / 2;
  return r;
}

// Makes the upscale target fit a picture of the given size: the smallest whole factors that
// reach it, within the renderer's texture limit. False when no target can be used.
bool fit_upscale_texture(const SDL_Rect& picture) {
  if (!targets_supported) return false;
  int fx = std::max(1, (picture.w + SCREEN_WIDTH - 1) / SCREEN_WIDTH);
  int fy = std::max(1, (picture.h + SCREEN_HEIGHT - 1) / SCREEN_HEIGHT);
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer, &info) == 0) {
    if (info.max_texture_width > 0) fx = std::clamp(fx, 1, info.max_texture_width / SCREEN_WIDTH);
    if (info.max_texture_height > 0)
      fy = std::clamp(fy, 1, info.max_texture_height / SCREEN_HEIGHT);
  }
  if (upscale_texture && fx == upscale_x && fy == upscale_y) return true;
  destroy_upscale_texture();
  upscale_texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                      SCREEN_WIDTH * fx, SCREEN_HEIGHT * fy);
  if (!upscale_texture) {
    targets_supported = false;  // go on with the one-stage scale
    return false;
  }
  SDL_SetTextureScaleMode(upscale_texture, SDL_ScaleModeLinear);
  upscale_x = fx;
  upscale_y = fy;
  return true;
}

void copy_back_buffer(const std::uint8_t* pixels) {
  void* locked = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(frame_texture, nullptr, &locked, &pitch) != 0) return;
  auto* row_bytes = static_cast<std::uint8_t*>(locked);
  for (int y = 0; y < SCREEN_HEIGHT; ++y) {
    auto* row =
        reinterpret_cast<std::uint32_t*>(row_bytes + static_cast<std::ptrdiff_t>(y) * pitch);
    const std::uint8_t* source = pixels + y * SCREEN_WIDTH;
    for (int x = 0; x < SCREEN_WIDTH; ++x) row[x] = colour_table[source[x]];
  }
  SDL_UnlockTexture(frame_texture);
}

void handle_event(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT: quit_requested = true; break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) quit_requested = true;
      break;
    case SDL_KEYDOWN:
      if (event.key.keysym.scancode == SDL_SCANCODE_ESCAPE) escape_pressed = true;
      break;
    case SDL_RENDER_DEVICE_RESET:
      // The textures are gone with the device; make them again.
      destroy_textures();
      make_frame_texture();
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
  if (window) renderer = SDL_CreateRenderer(window, -1, 0);
  if (!renderer || !make_frame_texture()) {
    failure = failure_line(SDL_GetError());
    display_close();
    return false;
  }
  targets_supported = SDL_RenderTargetSupported(renderer);
  palette = palette_levels{};
  palette_changed = true;
  escape_pressed = false;
  quit_requested = false;
  // A first black picture, so the window never shows stale contents.
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
  SDL_RenderClear(renderer);
  SDL_RenderPresent(renderer);
  return true;
}

void display_close() {
  destroy_textures();
  if (renderer) SDL_DestroyRenderer(renderer);
  renderer = nullptr;
  if (window) SDL_DestroyWindow(window);
  window = nullptr;
  if (sdl_started) SDL_Quit();
  sdl_started = false;
}

void display_present(const std::uint8_t* pixels) {
  if (!renderer) return;
  if (!frame_texture && !make_frame_texture()) return;
  if (palette_changed) rebuild_colour_table();
  copy_back_buffer(pixels);

  int out_width = 0, out_height = 0;
  if (SDL_GetRendererOutputSize(renderer, &out_width, &out_height) != 0 || out_width <= 0 ||
      out_height <= 0)
    return;  // minimised: nothing to show
  SDL_Rect picture = picture_rect(out_width, out_height);
  SDL_Texture* shown = frame_texture;
  if (fit_upscale_texture(picture) && SDL_SetRenderTarget(renderer, upscale_texture) == 0) {
    SDL_RenderCopy(renderer, frame_texture, nullptr, nullptr);
    SDL_SetRenderTarget(renderer, nullptr);
    shown = upscale_texture;
  } else {
    // No render target: one linear stretch, a little soft but with even rows.
    SDL_SetTextureScaleMode(frame_texture, SDL_ScaleModeLinear);
  }
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
  SDL_RenderClear(renderer);
  SDL_RenderCopy(renderer, shown, nullptr, &picture);
  SDL_RenderPresent(renderer);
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
