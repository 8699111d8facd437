#pragma once
// Truncating division by a small positive divisor, as a multiplication by its reciprocal: the
// triangle filler's divisors are row and column counts (1 to 512) and its numerators small.

#include <array>
#include <cstdint>

namespace zm::viewer {

inline constexpr int SMALL_DIVISOR_LIMIT = 512;
inline constexpr std::uint32_t SMALL_NUMERATOR_LIMIT = 1u << 23;

inline constexpr std::array<std::uint64_t, SMALL_DIVISOR_LIMIT + 1> small_reciprocals = [] {
  std::array<std::uint64_t, SMALL_DIVISOR_LIMIT + 1> table{};
  for (std::uint64_t d = 1; d <= SMALL_DIVISOR_LIMIT; ++d)
    table[d] = ((std::uint64_t{1} << 32) + d - 1) / d;
  return table;
}();

// n / d truncated toward zero, for any n and d >= 1. For |n| < 2^23 and d <= 512 the result
// comes from the reciprocal: with m = ceil(2^32 / d), (|n| m) >> 32 differs from |n| / d by
// less than |n| / 2^32 < 1 / d, too little to cross an integer. Other operands take the
// ordinary division.
inline std::int32_t divide_small(std::int32_t n, std::int32_t d) {
  const std::uint32_t sign = static_cast<std::uint32_t>(n >> 31);  // all ones when negative
  const std::uint32_t magnitude = (static_cast<std::uint32_t>(n) ^ sign) - sign;
  if (static_cast<std::uint32_t>(d - 1) < SMALL_DIVISOR_LIMIT && magnitude < SMALL_NUMERATOR_LIMIT)
      [[likely]] {
    const auto q = static_cast<std::uint32_t>(
        (std::uint64_t{magnitude} * small_reciprocals[static_cast<std::size_t>(d)]) >> 32);
    return static_cast<std::int32_t>((q ^ sign) - sign);
  }
  return n / d;  // d >= 1, so this cannot overflow
}

// The same without any test, for operands known to lie in range: 1 <= d <= 512 and
// |n| <= 2^26 (a triangle inside the drawable rectangle has |n| <= 2^24 and d <= 256).
// With m = floor(2^36 / d) + 1 = 2^36 / d + e, 0 < e <= 1, n m / 2^36 = n / d + n e / 2^36,
// and |n e / 2^36| <= 2^-10 < 1 / d, never zero for n != 0. For n >= 0 the floor of that is
// n / d truncated, since it lies above n / d but below the next integer; for n < 0 it lies
// just below n / d, strictly between the two integers around it (or just below n / d itself
// when that is whole), so the floor plus one is the quotient truncated toward zero.
inline constexpr int RECIPROCAL_SHIFT = 36;
inline constexpr std::array<std::int64_t, SMALL_DIVISOR_LIMIT + 1> fast_reciprocals = [] {
  std::array<std::int64_t, SMALL_DIVISOR_LIMIT + 1> table{};
  for (std::int64_t d = 1; d <= SMALL_DIVISOR_LIMIT; ++d)
    table[static_cast<std::size_t>(d)] = (std::int64_t{1} << RECIPROCAL_SHIFT) / d + 1;
  return table;
}();

inline std::int32_t divide_in_range(std::int32_t n, std::int32_t d) {
  const std::int64_t product = std::int64_t{n} * fast_reciprocals[static_cast<std::size_t>(d)];
  return static_cast<std::int32_t>(product >> RECIPROCAL_SHIFT) - (n >> 31);
}

}  // namespace zm::viewer
