/*
 * Grabs an X window into a PPM file and loads such a file back as RGB pixels. The two halves meet
 * only in the file: capture_window has the import tool write it, and read_ppm parses the header
 * number by number, then copies the pixel bytes. Both report failure by returning false.
 */
#include "tests/show/screenshot.h"

#include <cctype>
#include <fstream>
#include <iterator>

#include "tests/support/process.h"

using namespace zm::test_support;

namespace {

// The next number of a PPM header, skipping blanks and comments.
bool header_number(const std::string& bytes, std::size_t& at, int& value) {
  for (;;) {
    while (at < bytes.size() && std::isspace(static_cast<unsigned char>(bytes[at]))) ++at;
    if (at < bytes.size() && bytes[at] == '#') {
      while (at < bytes.size() && bytes[at] != '\n') ++at;
      continue;
    }
    break;
  }
  value = 0;
  std::size_t digits = 0;
  // Six digits at most keep value within 999999, so it cannot overflow an int.
  while (at < bytes.size() && std::isdigit(static_cast<unsigned char>(bytes[at])) && digits < 6) {
    value = value * 10 + (bytes[at] - '0');
    ++at;
    ++digits;
  }
  return digits > 0;
}

}  // namespace

bool read_ppm(const std::string& path, picture& into) {
  std::ifstream file(path, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  if (bytes.size() < 2 || bytes[0] != 'P' || bytes[1] != '6') return false;
  std::size_t at = 2;
  int width = 0, height = 0, max_level = 0;
  if (!header_number(bytes, at, width) || !header_number(bytes, at, height) ||
      !header_number(bytes, at, max_level) || max_level != 255 || width <= 0 || height <= 0)
    return false;
  // Exactly one byte is skipped, since the first pixel byte may itself have the value of a blank.
  ++at;  // the one blank after the header
  std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  // Checked before into is touched, so a short file leaves the caller's picture as it was.
  if (bytes.size() < at + 3 * count) return false;
  into.width = width;
  into.height = height;
  into.pixels.resize(count);
  for (std::size_t i = 0; i < count; ++i) {
    into.pixels[i] = {static_cast<std::uint8_t>(bytes[at + 3 * i]),
                      static_cast<std::uint8_t>(bytes[at + 3 * i + 1]),
                      static_cast<std::uint8_t>(bytes[at + 3 * i + 2])};
  }
  return true;
}

bool capture_window(const std::string& display, const std::string& window_id,
                    const std::string& path) {
  process_options options;
  options.env = {"DISPLAY=" + display};
  options.timeout_seconds = 30;
  // Depth 8 gives the top level of 255 that read_ppm insists on.
  process_result shot = run_process(
      {"/usr/bin/env", "import", "-window", window_id, "-depth", "8", "ppm:" + path}, options);
  return shot.status == 0;
}
