#include "convert/dxf_reader.h"

#include <bit>

#include "common/console.h"
#include "common/runtime_error.h"
#include "common/simd.h"
#include "common/text.h"
#include "convert/decimal.h"
#include "convert/decimal_fast.h"

namespace zm::convert {

using namespace zm::common;
using namespace zm::format;

namespace {

constexpr error_site CODE_FORMAT_SITE{0x0004, 0x00A6};
constexpr error_site CODE_RANGE_SITE{0x0004, 0x00B1};
constexpr error_site VERTEX_LIMIT_SITE{0x0004, 0x0214};
constexpr error_site FACE_LIMIT_SITE{0x0004, 0x0262};

// A token as a message shows it: at most 40 characters, other bytes than printable ASCII as
// \xNN, so that a binary file read by mistake prints one readable line.
std::string shown_token(std::string_view token) {
  static constexpr std::size_t SHOWN = 40;
  static constexpr char HEX[] = "0123456789ABCDEF";
  std::string shown;
  for (std::size_t i = 0; i < token.size() && i < SHOWN; ++i) {
    const auto c = static_cast<unsigned char>(token[i]);
    if (c >= ' ' && c < 127 && c != '\\') {
      shown += static_cast<char>(c);
    } else {
      shown += "\\x";
      shown += HEX[c >> 4];
      shown += HEX[c & 15];
    }
  }
  if (token.size() > SHOWN) shown += "...";
  return shown;
}

}  // namespace

namespace {

[[gnu::noinline, gnu::cold]] void malformed_code(const dxf_pair& pair, std::string_view token) {
  runtime_error(
      106, CODE_FORMAT_SITE,
      failure_line(pair.source, pair.code_line, "\"" + shown_token(token) + "\" is not a number"));
}

[[gnu::noinline, gnu::cold]] void code_out_of_range(const dxf_pair& pair, std::string_view token) {
  runtime_error(201, CODE_RANGE_SITE,
                failure_line(pair.source, pair.code_line,
                             "group code " + shown_token(token) + " is outside -32768 to 32767"));
}

// The usual pair read in place from the buffer: a code line of blanks and one to three digits,
// then a value line, both ending in the first 32 bytes of the buffer and so before its last
// byte (where a CR LF could be cut). The pair then reads as next_pair reads it; false, with
// nothing read, for any other shape.
[[gnu::always_inline]] inline bool usual_pair(text_reader& in, dxf_pair& pair) {
#if ZM_SSE2
  const std::string_view rest = in.buffered();
  if (rest.size() <= 32) return false;
  const char* const p = rest.data();
  const __m128i first = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  const __m128i second = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16));
  const __m128i cr = _mm_set1_epi8('\r'), lf = _mm_set1_epi8('\n');
  auto mask = [](__m128i m) { return static_cast<unsigned>(_mm_movemask_epi8(m)); };
  const unsigned crs = mask(_mm_cmpeq_epi8(first, cr)), lfs = mask(_mm_cmpeq_epi8(first, lf));
  const unsigned code_end = static_cast<unsigned>(std::countr_zero(crs | lfs | 0x8000u));
  if (code_end > 14) return false;
  const unsigned start =
      static_cast<unsigned>(std::countr_one(mask(_mm_cmpeq_epi8(first, _mm_set1_epi8(' ')))));
  const unsigned digits = mask(_mm_and_si128(_mm_cmpgt_epi8(first, _mm_set1_epi8('0' - 1)),
                                             _mm_cmplt_epi8(first, _mm_set1_epi8('9' + 1))));
  const unsigned count = code_end - start;  // a line end is no blank: start <= code_end
  const unsigned run = ((1u << count) - 1) << start;
  if (count == 0 || count > 3 || (digits & run) != run) return false;
  // The value line starts after the code line's LF, CR or CR LF.
  const unsigned value_start = code_end + 1 + (crs >> code_end & lfs >> (code_end + 1) & 1);
  const std::uint32_t ends =
      (crs | lfs |
       mask(_mm_or_si128(_mm_cmpeq_epi8(second, cr), _mm_cmpeq_epi8(second, lf))) << 16) >>
      value_start;
  if (ends == 0) return false;
  const unsigned value_end = value_start + static_cast<unsigned>(std::countr_zero(ends));
  int code = 0;
  for (unsigned at = start; at < code_end; ++at)
    code = code * 10 + static_cast<int>(digit_value(p[at]));
  pair.code = static_cast<std::int16_t>(code);
  pair.code_line = pair.lines_passed + 1;
  pair.lines_passed += 2;
  pair.value = std::string_view(p + value_start, value_end - value_start);
  in.pass_line(p + value_end);
  return true;
#else
  (void)in, (void)pair;
  return false;
#endif
}

// read_pair, inlined into the readers' loops: a call per pair costs more than a short pair.
[[gnu::always_inline]] inline void next_pair(text_reader& in, dxf_pair& pair) {
  if (usual_pair(in, pair)) return;
  // Blank lines before the code count as lines; CR, LF and CR LF each end one. Blanks and
  // control bytes before the code on its own line are passed over too.
  std::string_view line;
  std::size_t at = 0;
  while (in.next_line(line)) {
    while (at < line.size() && static_cast<unsigned char>(line[at]) <= ' ') ++at;
    if (at < line.size()) break;
    at = 0;
    ++pair.lines_passed;
  }
  pair.code_line = pair.lines_passed + 1;
  ++pair.lines_passed;
  // The group-code token, up to the next blank or control byte: a sign and decimal digits.
  // The usual token, digits alone, takes the first loop; any other the second.
  const std::size_t token_start = at;
  long code = 0;
  bool negative = false;
  for (; at < line.size() && is_digit(line[at]); ++at) {
    if (code <= 32768) code = code * 10 + digit_value(line[at]);
  }
  if (at == token_start || (at < line.size() && static_cast<unsigned char>(line[at]) > ' ')) {
    bool any = false, digits = false, malformed = false;
    code = 0;
    for (at = token_start; at < line.size() && static_cast<unsigned char>(line[at]) > ' '; ++at) {
      const char c = line[at];
      if (!any && (c == '+' || c == '-')) {
        negative = c == '-';
      } else if (is_digit(c)) {
        digits = true;
        if (code <= 32768) code = code * 10 + (c - '0');
      } else {
        malformed = true;
      }
      any = true;
    }
    if (any && (malformed || !digits))
      malformed_code(pair, line.substr(token_start, at - token_start));
  }
  const std::string_view text = line.substr(token_start, at - token_start);
  if (negative) code = -code;
  if (code < -32768 || code > 32767) code_out_of_range(pair, text);
  pair.code = static_cast<std::int16_t>(code);  // 0 where the text has ended
  // The rest of the code line is passed over; the value is the next line.
  std::string_view value;
  if (in.next_line(value)) ++pair.lines_passed;
  pair.value = value.substr(0, MAX_TEXT);
}

// parse_dxf_number, inlined into the face loop.
[[gnu::always_inline]] inline bool dxf_number(std::string_view text, float& value) {
  std::size_t start = 0;
  while (start < text.size() && text[start] == ' ') ++start;
  const char* const begin = text.data() + start;
  const char* const end = text.data() + text.size();
  const std::size_t size = text.size() - start;
  double v;
  if (short_decimal(begin, size, v)) {
    value = static_cast<float>(v);
    return true;
  }
  const decimal_digits digits = scan_digits(begin, end);
  if (digits.count == 0) return false;
  const char* p = digits.end;
  long exponent = 0;
  if (p != end && (*p == 'E' || *p == 'e')) {
    const decimal_exponent e = scan_exponent(p + 1, end);
    if (e.count == 0) return false;
    exponent = e.value;
    p = e.end;
  }
  if (p != end) return false;

  // The decimal value, correctly rounded to a double, then to a float.
  if (!exact_decimal(digits, exponent, v))
    v = decimal_value(std::string_view(begin, static_cast<std::size_t>(end - begin)));
  value = static_cast<float>(v);
  return true;
}

}  // namespace

void read_pair(text_reader& in, dxf_pair& pair) { next_pair(in, pair); }

void skip_to_value(text_reader& in, dxf_pair& pair, std::string_view text) {
  // Compared byte by byte: the values are short, and a call to memcmp costs more.
  auto same = [text](std::string_view value) {
    if (value.size() != text.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i)
      if (value[i] != text[i]) return false;
    return true;
  };
  do {
    next_pair(in, pair);
  } while (!same(pair.value) && !in.at_end());
}

bool parse_dxf_number(std::string_view text, float& value) { return dxf_number(text, value); }

void read_face(dxf_reader& reader) {
  // All twelve coordinates first, then the four lookups, so that the conversions do not wait
  // on the lookups between them. A lookup reports the limit at the line its corner ended on,
  // and the corners read before an end or a failed conversion are looked up before either.
  float_triple read[4];
  long lines[4];
  int corners_read = 0;
  bool converted = true;
  for (; corners_read < 4 && converted; ++corners_read) {
    float_triple& corner = read[corners_read];
    corner = {};
    for (int k = 0; k < 3 && converted; ++k) {
      bool coordinate;
      converted = false;
      do {
        next_pair(reader.in, reader.pair);
        coordinate = reader.pair.code >= 10 && reader.pair.code <= 59;
        // Converted before at_end, which may refill the buffer that the value lies in.
        if (coordinate) converted = dxf_number(reader.pair.value, corner[k]);
      } while (!coordinate && !reader.in.at_end());
      if (reader.in.at_end()) {
        reader.end_of_input = true;
        break;
      }
    }
    if (reader.end_of_input || !converted) break;
    lines[corners_read] = reader.pair.code_line;
  }
  std::uint16_t corners[4];
  for (int c = 0; c < corners_read; ++c) {
    const float_triple& corner = read[c];
    // A triangle repeats its third corner as the fourth: that one is known without a lookup.
    std::optional<std::size_t> found;
    if (c != 0 && corner[0] == read[c - 1][0] && corner[1] == read[c - 1][1] &&
        corner[2] == read[c - 1][2])
      found = corners[c - 1];
    else
      found = find_vertex(reader.index, reader.mesh.mesh_vertices, corner);
    if (!found) {
      if (reader.mesh.mesh_vertices.size() == DXF_TABLE_SIZE) {
        console_warning("The drawing needs more than 5001 vertices, the most FACECONV holds.");
        runtime_error(201, VERTEX_LIMIT_SITE,
                      failure_line(reader.pair.source, lines[c],
                                   "the corner read here would be vertex 5002"));
      }
      found = add_vertex(reader.index, reader.mesh.mesh_vertices, corner);
    }
    corners[c] = static_cast<std::uint16_t>(*found);
  }
  if (reader.end_of_input) return;
  if (!converted) stop_with_message("Could not convert vertex.");
  if (reader.mesh.mesh_faces.size() == DXF_TABLE_SIZE) {
    console_warning("The drawing needs more than 5001 faces, the most FACECONV holds.");
    runtime_error(201, FACE_LIMIT_SITE,
                  failure_line(reader.pair.source, reader.pair.code_line,
                               "the 3DFACE read here would be face 5002"));
  }
  reader.mesh.mesh_faces.push_back({corners[0], corners[1], corners[2], corners[3]});
}

void read_drawing(text_reader& in, converter_mesh& mesh, std::string_view source) {
  dxf_reader reader{in, mesh, vertex_index(DXF_TABLE_SIZE), dxf_pair{}, false, 0};
  reader.pair.source = source;
  do {
    skip_to_value(in, reader.pair, "3DFACE");
    console_move_to_column(1);
    console_write(PROGRESS_CHARS.substr(static_cast<std::size_t>(reader.progress_index), 1));
    reader.progress_index = (reader.progress_index + 1) % 32;
    read_face(reader);
  } while (!reader.end_of_input);
}

}  // namespace zm::convert
