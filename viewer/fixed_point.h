#pragma once
// 32-bit integer arithmetic as the frame pipeline needs it: products and sums keep their low
// 32 bits (computed unsigned, so nothing relies on signed overflow), quotients truncate toward
// zero. Right shifts of signed values are arithmetic in C++20 and are written as plain >>.

#include <cstdint>

namespace zm::viewer {

inline std::int32_t mul32(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b));
}

inline std::int32_t add32(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

inline std::int32_t sub32(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}

// a / b truncated toward zero, b not 0; the one overflowing case (-2^31 / -1) keeps the low
// 32 bits of the true quotient instead of trapping.
inline std::int32_t div32(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(
      static_cast<std::uint32_t>(static_cast<std::int64_t>(a) / static_cast<std::int64_t>(b)));
}

// The low 16 bits of a value, as a signed 16-bit number.
inline std::int16_t low16(std::int32_t value) {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(static_cast<std::uint32_t>(value)));
}

}  // namespace zm::viewer
