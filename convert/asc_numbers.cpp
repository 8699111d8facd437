#include "convert/asc_numbers.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#include "common/simd.h"
#include "convert/decimal.h"
#include "convert/decimal_fast.h"

namespace zm::convert {

namespace {

// Membership in NUMBER_CHARS.
bool is_number_char(char c) { return is_digit(c) || c == '-' || c == '+' || c == '.'; }

// The general case of number_in: the whole run from start (a number character), converted.
// Kept out of line so that number_in's common path stays short.
[[gnu::noinline]] bool general_number(const char* start, const char* end, float& value) {
  const char* p = start;
  while (p != end && is_number_char(*p)) ++p;
  return parse_asc_number(std::string_view(start, static_cast<std::size_t>(p - start)), value);
}

// The first run of NUMBER_CHARS in [p, end), converted. The common shape (a sign, digits, a
// point and digits, then a character outside the run, within the fast path) is read in one
// pass; anything else goes to general_number, which gives the same value for it.
// Inlined into each caller: a call per number costs more than the common path itself.
[[gnu::always_inline]] inline bool number_in(const char* p, const char* end, float& value) {
  while (p != end && !is_number_char(*p)) ++p;
  if (p == end) return false;
  const decimal_digits digits = scan_digits(p, end);
  double v;
  if (digits.count == 0 || (digits.end != end && is_number_char(*digits.end)) ||
      !exact_decimal(digits, 0, v))
    return general_number(p, end, value);
  value = static_cast<float>(v);
  return true;
}

// Calls visit(i) for each position i, from from onward, where line holds the byte c, in
// order, until visit returns false. Sixteen bytes are compared at a time where the machine
// can; nothing outside the line is read.
template <class Visit>
void each_position(std::string_view line, std::size_t from, char c, Visit visit) {
#if ZM_SSE2
  const __m128i wanted = _mm_set1_epi8(c);
  for (std::size_t block = from; block < line.size(); block += 16) {
    const std::size_t left = line.size() - block;
    unsigned mask;
    if (left >= 16) {
      __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(line.data() + block));
      mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, wanted)));
    } else if (line.size() >= 16) {  // the last sixteen bytes of the line, shifted into place
      __m128i bytes =
          _mm_loadu_si128(reinterpret_cast<const __m128i*>(line.data() + line.size() - 16));
      mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, wanted))) >> (16 - left);
    } else {  // a line shorter than sixteen bytes
      for (std::size_t i = block; i < line.size(); ++i) {
        if (line[i] == c && !visit(i)) return;
      }
      return;
    }
    for (; mask != 0; mask &= mask - 1) {
      if (!visit(block + static_cast<std::size_t>(__builtin_ctz(mask)))) return;
    }
  }
#else
  for (std::size_t i = from; i < line.size(); ++i) {
    if (line[i] == c && !visit(i)) return;
  }
#endif
}

// Bytes looked at for each line read in place, four blocks of 16: a longer line takes the
// general path.
constexpr std::size_t IN_PLACE = 64;

// Bit i for each byte i of the 64 at p that ends a line (CR or LF) or equals the name's first
// character; that is a colon; that is a digit. Each mask of 16 bytes costs a move of its own, so
// the line ends and first characters share one.
struct line_masks {
  std::uint64_t marks = 0, colons = 0, digits = 0;
};

#if ZM_SSE2
inline __m128i load_16(const char* p) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}
inline std::uint64_t bits_of(__m128i m) {
  return static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(m)));
}
#endif

inline bool is_line_end(char c) { return c == '\r' || c == '\n'; }

// The place of the line's first mark past its start (the name's first character or the line's
// end), or IN_PLACE where the 64 bytes hold none: the marks alone, block by block.
[[gnu::always_inline]] inline unsigned first_mark(const char* p, char first) {
#if ZM_SSE2
  const __m128i cr = _mm_set1_epi8('\r'), lf = _mm_set1_epi8('\n'), wanted = _mm_set1_epi8(first);
  for (unsigned at = 0; at < IN_PLACE; at += 16) {
    const __m128i b = load_16(p + at);
    const std::uint64_t marks =
        bits_of(_mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(b, cr), _mm_cmpeq_epi8(b, lf)),
                             _mm_cmpeq_epi8(b, wanted))) &
        (at == 0 ? ~1ull : ~0ull);
    if (marks != 0) return at + static_cast<unsigned>(std::countr_zero(marks));
  }
  return IN_PLACE;
#else
  unsigned i = 1;
  while (i < IN_PLACE && !is_line_end(p[i]) && p[i] != first) ++i;
  return i;
#endif
}

// All three masks of all four blocks.
[[gnu::always_inline]] inline void find_all(const char* p, char first, line_masks& m) {
#if ZM_SSE2
  const __m128i cr = _mm_set1_epi8('\r'), lf = _mm_set1_epi8('\n'), wanted = _mm_set1_epi8(first),
                colon = _mm_set1_epi8(':'), zero = _mm_set1_epi8('0'), nine = _mm_set1_epi8(9);
  auto block = [&](int at) {
    const __m128i b = load_16(p + at);
    const __m128i value = _mm_sub_epi8(b, zero);
    m.marks |= bits_of(_mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(b, cr), _mm_cmpeq_epi8(b, lf)),
                                    _mm_cmpeq_epi8(b, wanted)))
               << at;
    m.colons |= bits_of(_mm_cmpeq_epi8(b, colon)) << at;
    m.digits |= bits_of(_mm_cmpeq_epi8(_mm_min_epu8(value, nine), value)) << at;  // value <= 9
  };
  block(0), block(16), block(32), block(48);
#else
  for (std::size_t i = 0; i < IN_PLACE; ++i) {
    const char c = p[i];
    m.marks |= static_cast<std::uint64_t>(is_line_end(c) || c == first) << i;
    m.colons |= static_cast<std::uint64_t>(c == ':') << i;
    m.digits |= static_cast<std::uint64_t>(is_digit(c)) << i;
  }
#endif
}

// The places of the number right after the colon at place colon of the line at p, where it
// is of the fast path: a run of number characters made of a sign or none, 1 to 8 digits, and
// optionally a point and up to 7 digits. False where the run has another shape. The line's end
// is no digit, so each run of digits looked at ends before it.
[[gnu::always_inline]] inline bool number_place(const char* p, std::uint64_t digit_bits,
                                                unsigned colon, decimal_place& n) {
  const unsigned start = colon + 1;
  const char* const run = p + start;
  const unsigned sign = run[0] == '-' || run[0] == '+';
  const std::uint64_t digits = digit_bits >> (start + sign);
  const unsigned whole = static_cast<unsigned>(std::countr_one(digits));
  unsigned decimals = 0, end = sign + whole;
  if (run[end] == '.') {
    decimals = static_cast<unsigned>(std::countr_one(digits >> (whole + 1)));
    end += 1 + decimals;
  }
  // The run ends there: no digit follows (as counted), nor a point or sign.
  const char after = run[end];
  const unsigned odd = static_cast<unsigned>(static_cast<unsigned char>(after)) - '+';
  if ((odd < 4 && odd != 1) || ((whole - 1) | decimals) > 7) return false;  // + - . but not ,
  n = {start + sign + whole, start + end, whole, decimals, run[0] == '-'};
  return true;
}

// Notes the line at p for name, size bytes long before its end, and the places of its numbers
// as the shape's.
void note_shape(const char* p, unsigned size, const counted_name& name,
                const decimal_place (&numbers)[3], line_shape& shape) {
#if ZM_SSE2
  const __m128i zero = _mm_set1_epi8('0'), nine = _mm_set1_epi8(9), ends = _mm_set1_epi8('9' - '0');
  const __m128i places = _mm_setr_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
  const __m128i after = _mm_set1_epi8(static_cast<char>(size + 1));
  for (unsigned at = 0; at < IN_PLACE; at += 16) {
    const __m128i b = load_16(p + at);
    const __m128i value = _mm_sub_epi8(b, zero);
    const __m128i digit = _mm_cmpeq_epi8(_mm_min_epu8(value, nine), value);  // value <= 9
    const __m128i in_line =
        _mm_cmplt_epi8(_mm_add_epi8(places, _mm_set1_epi8(static_cast<char>(at))), after);
    // A digit's place: '0' and '0' + 9; another byte's: the byte; past the end: 0 and 255.
    const __m128i low = _mm_or_si128(_mm_and_si128(digit, zero), _mm_andnot_si128(digit, b));
    const __m128i high = _mm_add_epi8(low, _mm_and_si128(digit, ends));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(shape.low + at), _mm_and_si128(low, in_line));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(shape.high + at),
                     _mm_or_si128(high, _mm_andnot_si128(in_line, _mm_set1_epi8(-1))));
  }
#else
  for (unsigned i = 0; i < IN_PLACE; ++i) {
    const bool digit = is_digit(p[i]), in_line = i <= size;
    shape.low[i] = static_cast<unsigned char>(!in_line ? 0 : digit ? '0' : p[i]);
    shape.high[i] = static_cast<unsigned char>(!in_line ? 255 : digit ? '9' : p[i]);
  }
#endif
  shape.size = size;
  shape.name_digits = name.digits;
  note_places(numbers, shape.numbers);
}

// Whether the line at p has the bytes of the shape's line, its end included, but for other
// digits in the places of its digits: each byte within the range noted for its place.
[[gnu::always_inline]] inline bool same_shape(const char* p, const line_shape& shape) {
#if ZM_SSE2
  __m128i same = _mm_set1_epi8(-1);
  for (unsigned at = 0; at < IN_PLACE; at += 16) {
    const __m128i b = load_16(p + at);
    const __m128i low = load_16(reinterpret_cast<const char*>(shape.low + at));
    const __m128i high = load_16(reinterpret_cast<const char*>(shape.high + at));
    same = _mm_and_si128(same, _mm_cmpeq_epi8(_mm_min_epu8(_mm_max_epu8(b, low), high), b));
  }
  return _mm_movemask_epi8(same) == 0xFFFF;
#else
  for (unsigned i = 0; i <= shape.size; ++i) {
    const unsigned char c = static_cast<unsigned char>(p[i]);
    if (c < shape.low[i] || c > shape.high[i]) return false;
  }
  return true;
#endif
}

// The next line for name read in place, from the line at p on, the text ending at last: the
// place of the read line's end, or null.
[[gnu::always_inline]] inline const char* line_in_place(const char* p, const char* const last,
                                                        const counted_name& name,
                                                        const char (&letters)[4], line_shape& shape,
                                                        float (&values)[3]) {
  const char first = name.text[0];
  for (;;) {
    // The four blocks readable, and the byte after them: the LF of a CR LF at the last.
    if (last - p <= static_cast<std::ptrdiff_t>(IN_PLACE)) return nullptr;
    std::uint64_t head;
    std::memcpy(&head, p, 8);
    unsigned size;
    if (((head ^ name.start) & name.start_mask) == 0) {
      // The last line's shape again: its checks all hold, only the digits are read.
      if (shape.name_digits == name.digits && same_shape(p, shape) &&
          digits_at(p + name.prefix, name.digits) == name.count) {
        placed_decimals(p, shape.numbers, values);
        return p + shape.size;
      }
      line_masks m;
      find_all(p, first, m);
      const std::uint64_t marks = m.marks & ~1ull;
      size = static_cast<unsigned>(std::countr_zero(marks | 1ull << 63));
      // Where the name's first character is found past the start, a search may find the line.
      if (!is_line_end(p[size])) return nullptr;
      // The name: the prefix and the count's digits (more digits may follow).
      const int digits = std::countr_one(m.digits >> name.prefix);
      if (digits >= static_cast<int>(name.digits) &&
          digits_at(p + name.prefix, name.digits) == name.count) {
        // Its colon: the line's first, right after the name.
        std::uint64_t colons = m.colons & ((1ull << size) - 1);
        if (digits != static_cast<int>(name.digits) ||
            std::countr_zero(colons) != static_cast<int>(name.size))
          return nullptr;
        // The next three colons after the letters in order, each key's first occurrence.
        decimal_place numbers[3];
        for (int k = 0; k < 3; ++k) {
          colons &= colons - 1;
          if (colons == 0) return nullptr;
          const unsigned colon = static_cast<unsigned>(std::countr_zero(colons));
          if (p[colon - 1] != letters[k] || !number_place(p, m.digits, colon, numbers[k]))
            return nullptr;
        }
        note_shape(p, size, name, numbers, shape);
        placed_decimals(p, shape.numbers, values);
        return p + size;
      }
    } else {
      size = first_mark(p, first);
      if (size == IN_PLACE || !is_line_end(p[size])) return nullptr;
    }
    // A line without the name: passed over.
    p += size + 1;
    if (p[-1] == '\r' && *p == '\n') ++p;
  }
}

}  // namespace

std::size_t find_text(std::string_view line, std::string_view text) {
  // Each place of the first character, the others compared in place.
  if (text.empty()) return 0;
  std::size_t result = std::string_view::npos;
  each_position(line, 0, text[0], [&](std::size_t i) {
    if (line.size() - i < text.size()) return false;
    std::size_t k = 1;
    while (k < text.size() && line[i + k] == text[k]) ++k;
    if (k < text.size()) return true;
    result = i;
    return false;
  });
  return result;
}

bool parse_asc_number(std::string_view text, float& value) {
  const char* const end = text.data() + text.size();
  const decimal_digits digits = scan_digits(text.data(), end);
  // Anything after the front is a sign inside the number or a second point.
  if (digits.end != end || (digits.count == 0 && !digits.point)) return false;
  double v;
  if (!exact_decimal(digits, 0, v)) v = decimal_value(text);
  value = static_cast<float>(v);  // a lone point stands for 0
  return true;
}

bool find_number_after(std::string_view key, std::string_view line, float& value) {
  std::size_t at = find_text(line, key);
  // An empty key is found at 0 even in an empty line: then there is nothing to drop.
  const char* p = line.data() + (at == std::string_view::npos ? 0 : std::min(at + 1, line.size()));
  return number_in(p, line.data() + line.size(), value);
}

int find_numbers_after(const char (&letters)[4], std::string_view line, float (&values)[3]) {
  // The first occurrence of each key: the first colon with the key's letter before it.
  const char* const begin = line.data();
  const char* const end = begin + line.size();
  const char* at[3] = {begin, begin, begin};  // a missing key: the line's first number
  bool found[3] = {false, false, false};
  int missing = 3;
  each_position(line, 1, ':', [&](std::size_t i) {
    for (int k = 0; k < 3; ++k) {
      if (!found[k] && line[i - 1] == letters[k]) {
        found[k] = true;
        at[k] = begin + i;  // the key's first character dropped, its colon kept
        --missing;
      }
    }
    return missing > 0;
  });
  for (int k = 0; k < 3; ++k) {
    if (!number_in(at[k], end, values[k])) return k;
  }
  return 3;
}

std::size_t read_numbered_lines(std::string_view text, counted_name& name, const char (&letters)[4],
                                line_shape& shape, float (*values)[3], std::size_t count,
                                std::size_t& end) {
  const char* p = text.data();
  const char* const last = p + text.size();
  std::size_t read = 0;
  for (; read < count; ++read) {
    const char* const line_end = line_in_place(p, last, name, letters, shape, values[read]);
    if (line_end == nullptr) break;
    end = static_cast<std::size_t>(line_end - text.data());
    name.count_up();
    // The next line: a line read ends before the last byte of the text.
    p = line_end + 1;
    if (*line_end == '\r' && *p == '\n') ++p;
  }
  return read;
}

}  // namespace zm::convert
