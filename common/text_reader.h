#pragma once
// Line-oriented reading of text files: a line ends at CR, LF or CR LF, a Ctrl-Z byte ends the
// text, and a line keeps at most its first 255 characters. Reads from an open file through a
// buffer of a chosen size, or from text held in memory.

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "common/runtime_error.h"
#include "common/simd.h"

namespace zm::common {

class input_file;

class text_reader {
 public:
  static constexpr std::size_t DEFAULT_BUFFER = 4096;
  static constexpr int CTRL_Z = 26;
  // The most of one line that next_line hands out: no code, name or number runs so long, and
  // a line without end (a device of zeros) must not fill the memory.
  static constexpr std::size_t LINE_HELD = 65536;

  // Reads the open file, which must outlive the reader. A failed read stops the program with
  // run-time error 100 at site.
  text_reader(input_file& file, std::size_t buffer_size, error_site site);
  // Reads text held in memory; the text must outlive the reader.
  explicit text_reader(std::string_view text);

  // The next byte, or -1 at the end of the text (end of file or a Ctrl-Z byte).
  int peek() {
    if (next_ == last_ && !refill()) return -1;
    return *next_;
  }
  int get() {
    int c = peek();
    if (c >= 0) ++next_;
    return c;
  }
  // True when no byte is left before the end of the text.
  bool at_end() { return peek() < 0; }

  // Reads one line without its line end into line (cut to 255 characters). Returns false, with
  // line empty, when the text had already ended.
  bool read_line(std::string& line);
  // The same line, cut to LINE_HELD characters, as a view that stays valid until the next read.
  bool next_line(std::string_view& line) {
    if (next_ == last_ && !refill()) {
      line = {};
      return false;
    }
    const unsigned char* end = find_line_end(next_, last_);
    // A CR at the end of the buffer may begin a CR LF that the next refill completes.
    if (end == last_ || (*end == '\r' && end + 1 == last_)) return next_line_across(line);
    line = std::string_view(reinterpret_cast<const char*>(next_),
                            std::min(static_cast<std::size_t>(end - next_), LINE_HELD));
    next_ = end + 1;
    if (*end == '\r' && *next_ == '\n') ++next_;
    return true;
  }
  // Passes over the rest of the current line and its line end.
  void skip_line();

  // The unread bytes of the buffer, from the start of the next line on, for a reader that looks
  // at a line in place; valid until the next read. Empty where the buffer is used up, though
  // the text may go on.
  std::string_view buffered() const {
    return std::string_view(reinterpret_cast<const char*>(next_),
                            static_cast<std::size_t>(last_ - next_));
  }
  // Passes over the next line, whose line end (a CR or LF) is at end within buffered(). A CR
  // that is the buffer's last byte refills it to look for its LF, which ends the views of it.
  void pass_line(const char* end) {
    next_ = reinterpret_cast<const unsigned char*>(end) + 1;
    if (*end == '\r' && peek() == '\n') ++next_;
  }

 private:
  bool refill();
  bool next_line_across(std::string_view& line);
  static const unsigned char* find_line_end(const unsigned char* p, const unsigned char* last);

  input_file* file_ = nullptr;
  error_site site_{};
  std::vector<unsigned char> buffer_;
  const unsigned char* next_ = nullptr;
  const unsigned char* last_ = nullptr;
  bool ended_ = false;
  std::string carry_;  // a line that runs across refills
};

// The first CR or LF in [p, last), or last. Sixteen bytes at a time where the machine can
// compare them so, else eight: a byte equal to CR or LF becomes zero after the exclusive-or, and
// the lowest flagged zero byte is always a true one.
inline const unsigned char* text_reader::find_line_end(const unsigned char* p,
                                                       const unsigned char* last) {
#if ZM_SSE2
  const __m128i cr = _mm_set1_epi8('\r'), lf = _mm_set1_epi8('\n');
  for (; last - p >= 16; p += 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const int hit =
        _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(bytes, cr), _mm_cmpeq_epi8(bytes, lf)));
    if (hit != 0) return p + std::countr_zero(static_cast<unsigned>(hit));
  }
#endif
  if constexpr (std::endian::native == std::endian::little) {
    constexpr std::uint64_t ONES = 0x0101010101010101, HIGHS = 0x8080808080808080;
    for (; last - p >= 8; p += 8) {
      std::uint64_t w;
      std::memcpy(&w, p, 8);
      const std::uint64_t lf = w ^ (ONES * '\n'), cr = w ^ (ONES * '\r');
      const std::uint64_t hit = (((lf - ONES) & ~lf) | ((cr - ONES) & ~cr)) & HIGHS;
      if (hit != 0) return p + std::countr_zero(hit) / 8;
    }
  }
  while (p != last && *p != '\r' && *p != '\n') ++p;
  return p;
}

}  // namespace zm::common
