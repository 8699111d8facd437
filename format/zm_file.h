#pragma once
// A ZM file read section by section from an open file: no more than the flags and counts
// announce (the largest object is about 17 MB), the first bytes that tell another kind of
// model, and one byte to see whether anything follows. What follows is counted, not held.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/files.h"
#include "format/file_kind.h"

namespace zm::format {

// How far past what it holds a stream (a pipe, a device) is read to count its bytes: it may
// never end (/dev/zero), and nothing past the object is used.
inline constexpr std::uint64_t STREAM_COUNT_LIMIT = std::uint64_t{1} << 26;

struct zm_file {
  // The file's first bytes: the object as far as the file holds it, then one more byte, and
  // at least the first MODEL_KIND_WINDOW where the file has them.
  std::vector<unsigned char> bytes;
  std::uint64_t size = 0;   // the file's length; a stream's as far as it was counted
  bool counted_all = true;  // false when a stream went on past size
};

// Reads file from its start as above. Returns 0, or 100 when a read failed.
int read_zm_file(common::input_file& file, zm_file& held);

// The bytes after the sections the flags name; 0 where a count is missing or above 32767.
std::uint64_t zm_bytes_after(const zm_file& held);

// "1 byte", "N bytes", or "more than N bytes" for a count that a stream went on past.
std::string zm_byte_count(std::uint64_t count, bool counted_all);

// "N bytes after the object were not read.", empty for none.
std::string bytes_not_read_line(std::uint64_t after, bool counted_all);
std::string zm_bytes_not_read_line(const zm_file& held);

// As file_kind.h's, for the whole file of which held has the first bytes.
model_kind model_kind_of(const zm_file& held);
bool holds_whole_zm_object(const zm_file& held);
std::string not_a_zm_object_line(const zm_file& held, std::string_view name);

}  // namespace zm::format
