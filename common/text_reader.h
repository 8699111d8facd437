#pragma once
// Line-oriented reading of text files: a line ends at CR, LF or CR LF, a Ctrl-Z byte ends the
// text, and a line keeps at most its first 255 characters. Reads from an open file through a
// buffer of a chosen size, or from text held in memory.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "common/runtime_error.h"

class input_file;

class text_reader {
 public:
  static constexpr std::size_t DEFAULT_BUFFER = 4096;
  static constexpr int CTRL_Z = 26;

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
  // Passes over the rest of the current line and its line end.
  void skip_line();

 private:
  bool refill();

  input_file* file_ = nullptr;
  error_site site_{};
  std::vector<unsigned char> buffer_;
  const unsigned char* next_ = nullptr;
  const unsigned char* last_ = nullptr;
  bool ended_ = false;
};
