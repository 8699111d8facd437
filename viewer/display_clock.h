#pragma once
// The clock of both displays: std::chrono::steady_clock counted from its first reading in the
// process, as 18.2 Hz ticks (whole microseconds, 182 ticks in ten million) and as seconds.

#include <chrono>
#include <cstdint>

namespace zm::viewer {

inline std::chrono::steady_clock::time_point display_clock_origin() {
  static const std::chrono::steady_clock::time_point origin = std::chrono::steady_clock::now();
  return origin;
}

// 182 ticks in ten million microseconds, the count kept to 32 bits.
inline std::uint32_t ticks_from_microseconds(std::uint64_t microseconds) {
  return static_cast<std::uint32_t>(microseconds * 182u / 10'000'000u);
}

// The origin is read before the clock, so that the first reading is never before it.
inline std::uint32_t display_clock_ticks() {
  const std::chrono::steady_clock::time_point origin = display_clock_origin();
  const auto elapsed = std::chrono::duration_cast<std::chrono::microseconds>(
      std::chrono::steady_clock::now() - origin);
  return ticks_from_microseconds(static_cast<std::uint64_t>(elapsed.count()));
}

inline double display_clock_seconds() {
  const std::chrono::steady_clock::time_point origin = display_clock_origin();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - origin).count();
}

}  // namespace zm::viewer
