#include "common/text_reader.h"

#include <cstring>

#include "common/files.h"
#include "common/text.h"

text_reader::text_reader(input_file& file, std::size_t buffer_size, error_site site)
    : file_(&file), site_(site), buffer_(buffer_size == 0 ? 1 : buffer_size) {
  next_ = last_ = buffer_.data();
}

text_reader::text_reader(std::string_view text) {
  next_ = reinterpret_cast<const unsigned char*>(text.data());
  last_ = next_ + text.size();
  const void* z = std::memchr(next_, CTRL_Z, text.size());
  if (z != nullptr) last_ = static_cast<const unsigned char*>(z);
  ended_ = true;  // nothing more than what is in memory
}

bool text_reader::refill() {
  if (ended_) return false;
  for (;;) {
    ssize_t got = file_->read_some(buffer_.data(), buffer_.size());
    if (got < 0) runtime_error(100, site_);
    if (got == 0) {
      ended_ = true;
      return false;
    }
    next_ = buffer_.data();
    last_ = next_ + got;
    const void* z = std::memchr(next_, CTRL_Z, static_cast<std::size_t>(got));
    if (z != nullptr) {
      last_ = static_cast<const unsigned char*>(z);
      ended_ = true;  // the text ends at the Ctrl-Z; what follows is never read
    }
    return next_ != last_;
  }
}

bool text_reader::read_line(std::string& line) {
  line.clear();
  if (at_end()) return false;
  for (;;) {
    if (next_ == last_ && !refill()) return true;
    const unsigned char* p = next_;
    while (p != last_ && *p != '\r' && *p != '\n') ++p;
    std::size_t room = MAX_TEXT - line.size();
    std::size_t n = static_cast<std::size_t>(p - next_);
    line.append(reinterpret_cast<const char*>(next_), n < room ? n : room);
    next_ = p;
    if (p == last_) continue;
    int end = *next_++;
    if (end == '\r' && peek() == '\n') ++next_;
    return true;
  }
}

void text_reader::skip_line() {
  for (;;) {
    int c = get();
    if (c < 0 || c == '\n') return;
    if (c == '\r') {
      if (peek() == '\n') ++next_;
      return;
    }
  }
}
