#pragma once
// Truncating division by a small positive divisor, as a multiplication by its reciprocal: the
// triangle filler's divisors are row and column counts (1 to 512) and its numerators small.
// For |n| < 2^23 and 1 <= d <= 512 the result equals n / d exactly: with m = ceil(2^32 / d),
// (|n| m) >> 32 differs from |n| / d by less than |n| / 2^32 < 1 / d, too little to cross an
// integer. Other operands take the ordinary division.

#include <array>
#include <cstdint>

inline constexpr int SMALL_DIVISOR_LIMIT = 512;
inline constexpr std::uint32_t SMALL_NUMERATOR_LIMIT = 1u << 23;

inline constexpr std::array<std::uint64_t, SMALL_DIVISOR_LIMIT + 1> small_reciprocals = [] {
  std::array<std::uint64_t, SMALL_DIVISOR_LIMIT + 1> table{};
  for (std::uint64_t d = 1; d <= SMALL_DIVISOR_LIMIT; ++d)
    table[d] = ((std::uint64_t{1} << 32) + d - 1) / d;
  return table;
}();

// n / d truncated toward zero, for d >= 1.
inline std::int32_t divide_small(std::int32_t n, std::int32_t d) {
  const std::uint32_t sign = static_cast<std::uint32_t>(n >> 31);  // all ones when negative
  const std::uint32_t magnitude = (static_cast<std::uint32_t>(n) ^ sign) - sign;
  if (static_cast<std::uint32_t>(d - 1) < SMALL_DIVISOR_LIMIT &&
      magnitude < SMALL_NUMERATOR_LIMIT) [[likely]] {
    const auto q = static_cast<std::uint32_t>(
        (std::uint64_t{magnitude} * small_reciprocals[static_cast<std::size_t>(d)]) >> 32);
    return static_cast<std::int32_t>((q ^ sign) - sign);
  }
  return n / d;  // d >= 1, so this cannot overflow
}
