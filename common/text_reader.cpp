/*
 * Hands out text through a window from next_ to last_, which refill reloads from the file once it
 * is used up. For text in memory the window is the text itself and ended_ is set at once, so
 * refill returns before it touches the null file_.
 */
#include "common/text_reader.h"

#include <cstring>

#include "common/files.h"
#include "common/text.h"

namespace zm::common {

text_reader::text_reader(input_file& file, std::size_t buffer_size, error_site site)
    : file_(&file), site_(site), buffer_(buffer_size == 0 ? 1 : buffer_size) {
  // An empty window makes the first read call refill.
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
    // False when Ctrl-Z is the first byte read: the window is empty and the text is over.
    return next_ != last_;
  }
}

bool text_reader::next_line_across(std::string_view& line) {
  carry_.clear();
  for (;;) {
    const unsigned char* end = find_line_end(next_, last_);
    // Once 65536 characters are held, room is 0 and the rest of the line is passed over, not kept.
    const std::size_t room = LINE_HELD - carry_.size();
    carry_.append(reinterpret_cast<const char*>(next_),
                  std::min(static_cast<std::size_t>(end - next_), room));
    next_ = end;
    if (end != last_) {
      // peek may refill the buffer, so the line must already be in carry_.
      if (*next_++ == '\r' && peek() == '\n') ++next_;
      break;
    }
    if (!refill()) break;
  }
  line = carry_;
  return true;
}

bool text_reader::read_line(std::string& line) {
  std::string_view whole;
  if (!next_line(whole)) {
    line.clear();
    return false;
  }
  line.assign(whole.substr(0, MAX_TEXT));
  return true;
}

void text_reader::skip_line() {
  for (;;) {
    if (next_ == last_ && !refill()) return;
    next_ = find_line_end(next_, last_);
    if (next_ == last_) continue;
    if (*next_++ == '\r' && peek() == '\n') ++next_;
    return;
  }
}

}  // namespace zm::common
