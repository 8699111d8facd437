#pragma once
// The clock of both displays: std::chrono::steady_clock read since an origin the display keeps,
// as 18.2 Hz ticks and as seconds. The two displays count their ticks by different rules, each
// kept as it has always been: the window counts whole microseconds, the display without a
// window the seconds in full resolution. They part only within a microsecond after a tick (and
// where the product with 18.2 rounds across a whole number).

#include <chrono>
#include <cstdint>

using clock_origin = std::chrono::steady_clock::time_point;

// Seconds since origin, in the clock's full resolution.
inline double seconds_since(clock_origin origin) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - origin).count();
}

// Whole microseconds since origin.
inline std::uint64_t microseconds_since(clock_origin origin) {
  const auto elapsed = std::chrono::duration_cast<std::chrono::microseconds>(
                           std::chrono::steady_clock::now() - origin)
                           .count();
  return static_cast<std::uint64_t>(elapsed);
}

// The window's rule: 182 ticks in ten million microseconds, the count kept to 32 bits.
inline std::uint32_t ticks_from_microseconds(std::uint64_t microseconds) {
  return static_cast<std::uint32_t>(microseconds * 182u / 10'000'000u);
}

// The rule of the display without a window: seconds x 18.2, the fraction dropped, the count
// kept to 32 bits.
inline std::uint32_t ticks_from_seconds(double seconds) {
  return static_cast<std::uint32_t>(static_cast<std::uint64_t>(seconds * 18.2));
}
