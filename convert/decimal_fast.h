#pragma once
// The number parser's fast entry points: the common shapes of the converters' numbers read a
// word of digits at a time. Each gives exactly what exact_decimal gives for the same text (the
// readers then round it to a float as they would round exact_decimal's), or declines with its
// output untouched, and the caller takes the general path of decimal.h for the text.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "common/simd.h"
#include "convert/decimal.h"

namespace zm::convert {

// For the reading without SSE2.
[[maybe_unused]] inline constexpr std::uint64_t INTEGER_POWERS_OF_TEN[] = {
    1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000};

// The bits of the last count bytes of 8 as read from memory, for count 0 to 8.
inline constexpr std::uint64_t LAST_BYTES[] = {0,
                                               0xFF00000000000000,
                                               0xFFFF000000000000,
                                               0xFFFFFF0000000000,
                                               0xFFFFFFFF00000000,
                                               0xFFFFFFFFFF000000,
                                               0xFFFFFFFFFFFF0000,
                                               0xFFFFFFFFFFFFFF00,
                                               0xFFFFFFFFFFFFFFFF};

// The value of the count digits (1 to 8) just before end; the 8 bytes before end are read.
// Eight at a time where the machine keeps the lowest byte first in memory: the bytes before
// the digits then become leading zeros.
[[maybe_unused, gnu::always_inline]] inline std::uint64_t digits_before(const char* end,
                                                                        unsigned count) {
  if constexpr (std::endian::native == std::endian::little) {
    std::uint64_t w;
    std::memcpy(&w, end - 8, 8);
    return eight_digit_value((w ^ 0x3030303030303030) & LAST_BYTES[count]);  // no borrows
  } else {
    std::uint64_t sum = 0;
    for (const char* p = end - count; p != end; ++p) sum = sum * 10 + digit_value(*p);
    return sum;
  }
}

// The value of the count digits (1 to 8) at p; the 8 bytes at p are read.
[[gnu::always_inline]] inline std::uint64_t digits_at(const char* p, unsigned count) {
  if constexpr (std::endian::native == std::endian::little) {
    std::uint64_t w;
    std::memcpy(&w, p, 8);
    return eight_digit_value((w ^ 0x3030303030303030) << (64 - 8 * count));
  } else {
    return digits_before(p + count, count);
  }
}

// The low count bytes of a word set (all of them from 8 on).
constexpr std::uint64_t low_bytes(std::size_t count) {
  return count == 0 ? 0 : count >= 8 ? ~std::uint64_t{0} : ~std::uint64_t{0} >> (64 - 8 * count);
}

// FACECONV's usual coordinate, the whole of the size bytes at p. Accepts 8 to 16 characters of
// an optional sign, then digits with at most one point, 1 to 15 digits in all: the value
// exact_decimal gives for scan_digits of the text, from two words of it rather than a loop
// over its characters. Declines (value untouched) any other text and every text where the
// machine keeps the highest byte first.
[[gnu::always_inline]] inline bool short_decimal(const char* p, std::size_t size, double& value) {
  if constexpr (std::endian::native != std::endian::little) return false;
  if (size < 8 || size > 16) return false;
  constexpr std::uint64_t ONES = 0x0101010101010101, HIGHS = 0x8080808080808080;
  // Bytes 0 to 7 in lo, 8 to 15 in hi, zeros beyond the text (in two shifts, since the
  // shift is 64 bits for 8 characters).
  std::uint64_t lo, hi;
  std::memcpy(&lo, p, 8);
  std::memcpy(&hi, p + size - 8, 8);
  const unsigned beyond = static_cast<unsigned>(4 * (16 - size));
  hi = hi >> beyond >> beyond;
  // A sign reads as a leading zero.
  const bool negative = p[0] == '-';
  const std::size_t sign = negative || p[0] == '+' ? 1 : 0;
  if (sign != 0) lo = (lo & ~std::uint64_t{0xFF}) | '0';
  // A byte not a digit has its high bit set in other; the text may hold at most one, a point.
  auto not_digits = [&](std::uint64_t w) {
    const std::uint64_t x = w ^ (ONES * '0');
    return (((x & ~HIGHS) + ONES * (128 - 10)) | x) & HIGHS;
  };
  const std::uint64_t other_lo = not_digits(lo) & low_bytes(size),
                      other_hi = not_digits(hi) & low_bytes(size > 8 ? size - 8 : 0);
  std::size_t digits = size;
  int decimals = 0;
  if ((other_lo | other_hi) != 0) {
    const std::size_t point =
        other_lo != 0 ? std::countr_zero(other_lo) / 8 : 8 + std::countr_zero(other_hi) / 8;
    const std::uint64_t first = other_lo != 0 ? other_lo : other_hi;
    if ((other_lo != 0 && other_hi != 0) || (first & (first - 1)) != 0 || p[point] != '.')
      return false;
    // The point taken out: the bytes after it move down by one.
    const std::uint64_t keep_lo = low_bytes(point), keep_hi = low_bytes(point > 8 ? point - 8 : 0);
    const std::uint64_t down_lo = lo >> 8 | hi << 56, down_hi = hi >> 8;
    lo = (lo & keep_lo) | (down_lo & ~keep_lo);
    hi = (hi & keep_hi) | (down_hi & ~keep_hi);
    --digits;
    decimals = static_cast<int>(digits - point);
  }
  if (digits - sign > 15 || digits == sign) return false;
  // Digit values, right-aligned so that the last digit is byte 15 and zeros lead.
  lo = (lo ^ (ONES * '0')) & low_bytes(digits);
  hi = (hi ^ (ONES * '0')) & low_bytes(digits > 8 ? digits - 8 : 0);
  const std::size_t shift = 16 - digits;  // 0 to 15 bytes
  if (shift >= 8) {
    hi = lo << (8 * (shift - 8));
    lo = 0;
  } else {
    hi = hi << (8 * shift) | lo >> 1 >> (63 - 8 * shift);
    lo <<= 8 * shift;
  }
  double v = static_cast<double>(eight_digit_value(lo) * 100000000 + eight_digit_value(hi));
  if (decimals > 0) v /= POWERS_OF_TEN[decimals];
  value = negative ? -v : v;
  return true;
}

// Where a number lies in a text, as its reader found it: a sign or none, then 1 to 8 digits
// ending at whole_end, then optionally a point and 0 to 7 digits ending at fraction_end (at
// whole_end without a point).
struct decimal_place {
  unsigned whole_end, fraction_end, whole, decimals;
  bool negative;
};

// The places of three numbers made ready for placed_decimals: the digits in groups of 8 bytes
// ending at ends[g], counts[g] of them, masks[g] the bits of those bytes (the digits before
// the point of numbers 0 and 1, their decimals, then those of number 2); each number's power
// of ten for its decimals, and its sign bit as a double's and as a float's.
struct decimal_places {
  unsigned ends[6] = {}, counts[6] = {};
  std::uint64_t masks[6] = {};
  double scales[3] = {};
  std::uint64_t signs[3] = {};
  std::uint32_t float_signs[4] = {};
  bool integers = false;  // no decimals in any of the three
};

inline void note_places(const decimal_place (&numbers)[3], decimal_places& places) {
  for (int k = 0; k < 3; ++k) {
    const decimal_place& n = numbers[k];
    const int whole = k < 2 ? k : 4, fraction = k < 2 ? k + 2 : 5;
    places.ends[whole] = n.whole_end, places.counts[whole] = n.whole;
    places.ends[fraction] = n.fraction_end, places.counts[fraction] = n.decimals;
    places.scales[k] = POWERS_OF_TEN[n.decimals];
    places.signs[k] = n.negative ? 1ull << 63 : 0;
    places.float_signs[k] = n.negative ? 1u << 31 : 0;
  }
  places.integers = (numbers[0].decimals | numbers[1].decimals | numbers[2].decimals) == 0;
  for (int g = 0; g < 6; ++g) places.masks[g] = LAST_BYTES[places.counts[g]];
}

// TRICONV's three numbers of a line whose shape the reader knows: the numbers at the places
// noted, in a text at p that holds digits in every place of a digit and 8 readable bytes
// before each end. Never declines: each value is exact_decimal's for the number's text,
// rounded to a float. Each mantissa is below 1e15, so its sum and product in double are exact.
[[gnu::always_inline]] inline void placed_decimals(const char* p, const decimal_places& places,
                                                   float (&values)[3]) {
#if ZM_SSE2
  // Two groups of eight digits a vector, the first digit of each in its lowest byte.
  auto pair = [&](int g) {
    const __m128i bytes = _mm_unpacklo_epi64(
        _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p + places.ends[g] - 8)),
        _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p + places.ends[g + 1] - 8)));
    return _mm_and_si128(_mm_xor_si128(bytes, _mm_set1_epi8('0')),
                         _mm_loadu_si128(reinterpret_cast<const __m128i*>(places.masks + g)));
  };
  // The sums of each four digits: pairs, then fours, as 32-bit lanes.
  auto fours = [](__m128i d) {
    const __m128i zero = _mm_setzero_si128(), tens = _mm_set1_epi32(0x0001000A);
    const __m128i low = _mm_madd_epi16(_mm_unpacklo_epi8(d, zero), tens);
    const __m128i high = _mm_madd_epi16(_mm_unpackhi_epi8(d, zero), tens);
    return _mm_madd_epi16(_mm_packs_epi32(low, high), _mm_set1_epi32(0x00010064));
  };
  auto load_16 = [](const void* at) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
  };
  const __m128i eights = _mm_set1_epi32(0x00012710);  // 10000 and 1
  const __m128i wholes = fours(pair(0)), last = fours(pair(4));
  const __m128i first = _mm_madd_epi16(_mm_packs_epi32(wholes, last), eights);  // w0 w1 w2 f2
  if (places.integers) {
    // Below 1e8 each converts to the nearest float at once, as through its exact double.
    const __m128 v =
        _mm_xor_ps(_mm_cvtepi32_ps(first), _mm_castsi128_ps(load_16(places.float_signs)));
    _mm_storel_pi(reinterpret_cast<__m64*>(values), v);
    _mm_store_ss(values + 2, _mm_movehl_ps(v, v));
    return;
  }
  const __m128i fractions = fours(pair(2));
  const __m128i second = _mm_madd_epi16(_mm_packs_epi32(fractions, fractions), eights);  // f0 f1
  const __m128d scales = _mm_loadu_pd(places.scales);
  const __m128d mantissas =
      _mm_add_pd(_mm_mul_pd(_mm_cvtepi32_pd(first), scales), _mm_cvtepi32_pd(second));
  const __m128d signs = _mm_castsi128_pd(load_16(places.signs));
  _mm_storel_pi(reinterpret_cast<__m64*>(values),
                _mm_cvtpd_ps(_mm_xor_pd(_mm_div_pd(mantissas, scales), signs)));
  const __m128d pair_2 = _mm_cvtepi32_pd(_mm_shuffle_epi32(first, 0xEE));  // w2 f2
  const __m128d scale_2 = _mm_load_sd(places.scales + 2);
  const __m128d mantissa_2 =
      _mm_add_sd(_mm_mul_sd(pair_2, scale_2), _mm_unpackhi_pd(pair_2, pair_2));
  const __m128d sign_2 =
      _mm_castsi128_pd(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(places.signs + 2)));
  _mm_store_ss(values + 2,
               _mm_cvtsd_ss(_mm_setzero_ps(), _mm_xor_pd(_mm_div_sd(mantissa_2, scale_2), sign_2)));
#else
  for (int k = 0; k < 3; ++k) {
    const int whole = k < 2 ? k : 4, fraction = k < 2 ? k + 2 : 5;
    const std::uint64_t mantissa =
        digits_before(p + places.ends[whole], places.counts[whole]) *
            INTEGER_POWERS_OF_TEN[places.counts[fraction]] +
        digits_before(p + places.ends[fraction], places.counts[fraction]);
    const double v = static_cast<double>(static_cast<std::int64_t>(mantissa)) / places.scales[k];
    values[k] = static_cast<float>(places.signs[k] != 0 ? -v : v);
  }
#endif
}

}  // namespace zm::convert
