#pragma once
// Screenshots of a window as plain RGB pixels, taken with the X tools.

#include <cstdint>
#include <string>
#include <vector>

struct rgb {
  std::uint8_t r = 0, g = 0, b = 0;
  bool operator==(const rgb&) const = default;
};

struct picture {
  int width = 0, height = 0;
  std::vector<rgb> pixels;  // top row first
  const rgb& at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

// Reads a binary PPM (P6, levels up to 255); false when the file is not one.
bool read_ppm(const std::string& path, picture& into);

// Takes a screenshot of the window on the display into the file (PPM); false on failure.
bool capture_window(const std::string& display, const std::string& window_id,
                    const std::string& path);
