/*
 * Loads a ZM object from an open file in steps, each just long enough to learn the next count,
 * then records how long the file is, so that callers can report leftover bytes or recognise
 * another kind of model. The functions after the loading work only from the bytes and length it
 * gathered and do not read the file again.
 */
#include "format/zm_file.h"

#include <algorithm>
#include <optional>

#include "format/zm.h"

namespace zm::format {

using namespace zm::common;

namespace {

// The bytes needed to know the object's length from what is held: up to the next count, or
// the whole object once every count is known; none after a count above 32767.
std::optional<std::size_t> bytes_to_know(const std::vector<unsigned char>& bytes) {
  if (bytes.size() < 2) return 2;
  const std::uint16_t flags = static_cast<std::uint16_t>(bytes[0] | bytes[1] << 8);
  std::size_t at = 2;
  std::size_t vertex_count = 0;
  if (has_flag(flags, FLAG_VERTICES)) {
    if (bytes.size() < at + 2) return at + 2;
    const auto count = static_cast<std::int16_t>(bytes[at] | bytes[at + 1] << 8);
    if (count < 0) return std::nullopt;
    vertex_count = static_cast<std::size_t>(count);
    at += 2 + 6 * vertex_count;
  }
  if (has_flag(flags, FLAG_FACES) && bytes.size() < at + 3) return at + 3;
  return zm_announced_size(bytes);
}

// Reads into held.bytes until it holds want bytes or the file ends. Returns 0 or 100.
int read_up_to(input_file& file, std::size_t want, zm_file& held) {
  std::vector<unsigned char>& bytes = held.bytes;
  while (bytes.size() < want) {
    const std::size_t had = bytes.size();
    bytes.resize(want);
    const ssize_t n = file.read_some(bytes.data() + had, want - had);
    // Trims the buffer to what arrived, as a read may return fewer bytes than asked; the loop then
    // asks for the rest.
    bytes.resize(had + (n > 0 ? static_cast<std::size_t>(n) : 0));
    if (n < 0) return 100;
    if (n == 0) return 0;
  }
  return 0;
}

}  // namespace

int read_zm_file(input_file& file, zm_file& held) {
  held = zm_file{};
  std::size_t known = 0;
  for (;;) {
    const std::optional<std::size_t> want = bytes_to_know(held.bytes);
    // The same answer twice means the whole object is held: flags 3 with 8 vertices and 2
    // triangles ask for 2, 4, 55 and 67 bytes, then 67 again.
    if (!want || *want == known) break;
    known = *want;
    held.bytes.reserve(std::max(known + 1, MODEL_KIND_WINDOW));
    if (int error = read_up_to(file, known, held); error != 0) return error;
    if (held.bytes.size() < known) break;  // the file ends inside the object
  }
  if (int error = read_up_to(file, std::max(known + 1, MODEL_KIND_WINDOW), held); error != 0)
    return error;
  if (const long long size = file.size(); size >= 0) {
    // size() may report less than was already read, as when the file was cut short meanwhile; the
    // length is never below the bytes held.
    held.size = std::max<std::uint64_t>(static_cast<std::uint64_t>(size), held.bytes.size());
    return 0;
  }
  held.size = held.bytes.size();
  unsigned char chunk[65536];
  // Bytes are counted in chunks and thrown away, so the count may pass the limit by up to 65535.
  for (std::uint64_t counted = 0; counted < STREAM_COUNT_LIMIT;) {
    const ssize_t n = file.read_some(chunk, sizeof chunk);
    if (n < 0) return 100;
    if (n == 0) return 0;
    counted += static_cast<std::uint64_t>(n);
    held.size += static_cast<std::uint64_t>(n);
  }
  // One more byte tells a stream that ended exactly here from one that goes on; that byte is not
  // added to size.
  held.counted_all = file.read_some(chunk, 1) == 0;
  return 0;
}

std::uint64_t zm_bytes_after(const zm_file& held) {
  const std::optional<std::size_t> announced = zm_announced_size(held.bytes);
  // A file that ends inside its object has nothing after it, and the subtraction below would wrap.
  if (!announced || *announced >= held.size) return 0;
  return held.size - *announced;
}

std::string zm_byte_count(std::uint64_t count, bool counted_all) {
  return (counted_all ? "" : "more than ") + std::to_string(count) +
         (count == 1 && counted_all ? " byte" : " bytes");
}

std::string zm_bytes_not_read_line(const zm_file& held) {
  return bytes_not_read_line(zm_bytes_after(held), held.counted_all);
}

std::string bytes_not_read_line(std::uint64_t after, bool counted_all) {
  if (after == 0) return {};
  return zm_byte_count(after, counted_all) + (after == 1 && counted_all
                                                  ? " after the object was not read."
                                                  : " after the object were not read.");
}

model_kind model_kind_of(const zm_file& held) {
  return model_kind_of(held.bytes.data(), held.bytes.size(), held.size);
}

bool holds_whole_zm_object(const zm_file& held) {
  // An empty optional equals no length, so a missing or negative count gives false.
  return held.counted_all && zm_announced_size(held.bytes) == held.size;
}

std::string not_a_zm_object_line(const zm_file& held, std::string_view name) {
  // The length decides first: a file exactly as long as its counts announce gets no line, whatever
  // kind its first bytes resemble.
  if (holds_whole_zm_object(held)) return {};
  return other_kind_line(model_kind_of(held), name);
}

}  // namespace zm::format
