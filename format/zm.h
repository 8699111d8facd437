#pragma once
// The ZM object file: flags, then the sections whose bits are set, every field little-endian,
// 16 bits wide except vertices_per_face (one byte). No magic, no padding, no trailing data.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "common/fresh_memory.h"

namespace zm::format {

inline constexpr std::uint16_t FLAG_VERTICES = 1;        // vertex_count, vertex records
inline constexpr std::uint16_t FLAG_FACES = 2;           // face_count, vertices_per_face, faces
inline constexpr std::uint16_t FLAG_FACE_NORMALS = 4;    // one normal per face, times 256
inline constexpr std::uint16_t FLAG_VERTEX_NORMALS = 8;  // one normal per vertex, times 256
inline constexpr int MAX_COUNT = 32767;                  // counts are signed 16-bit

inline bool has_flag(std::uint16_t flags, std::uint16_t bit) { return (flags & bit) == bit; }

// A vertex, face normal or vertex normal as stored: x, y, z.
using zm_triple = std::array<std::int16_t, 3>;

// Field-by-field reading of file bytes held in memory. Each read returns false, reading
// nothing, where the file ends before the field; the caller stops as its program does.
struct zm_reader {
  const unsigned char* data = nullptr;
  std::size_t size = 0;
  std::size_t position = 0;

  zm_reader(const unsigned char* bytes, std::size_t length) : data(bytes), size(length) {}
  explicit zm_reader(const std::vector<unsigned char>& bytes)
      : data(bytes.data()), size(bytes.size()) {}

  bool read_u8(std::uint8_t& value) {
    if (size - position < 1) return false;
    value = data[position++];
    return true;
  }
  bool read_u16(std::uint16_t& value) {
    if (size - position < 2) return false;
    value = static_cast<std::uint16_t>(data[position] | (data[position + 1] << 8));
    position += 2;
    return true;
  }
  bool read_i16(std::int16_t& value) {
    std::uint16_t raw;
    if (!read_u16(raw)) return false;
    value = static_cast<std::int16_t>(raw);
    return true;
  }
};

// Field-by-field writing into bytes sized once for the whole file (zm_file_size gives the
// size), so that a field is plain stores; the bytes then go to the file in one atomic write.
// Writing more than the size is an error of the caller.
struct zm_writer {
  std::vector<unsigned char> bytes;
  unsigned char* at;  // the next byte to write

  explicit zm_writer(std::size_t size) {
    bytes.reserve(size);
    common::prepare_for_writing(bytes.data(), size);
    bytes.resize(size);
    at = bytes.data();
  }
  zm_writer(const zm_writer&) = delete;  // at points into bytes
  zm_writer& operator=(const zm_writer&) = delete;

  // Each field goes through a local copy of at: a byte store could alias the member, and
  // reloading it after every byte would slow the converters' writer.
  void put_u8(std::uint8_t value) { *at++ = value; }
  void put_u16(std::uint16_t value) { at = store_u16(at, value); }
  void put_i16(std::int16_t value) { put_u16(static_cast<std::uint16_t>(value)); }
  void put_triple(const zm_triple& t) {
    unsigned char* p = store_u16(at, static_cast<std::uint16_t>(t[0]));
    p = store_u16(p, static_cast<std::uint16_t>(t[1]));
    at = store_u16(p, static_cast<std::uint16_t>(t[2]));
  }

  static unsigned char* store_u16(unsigned char* p, std::uint16_t value) {
    p[0] = static_cast<unsigned char>(value & 0xFF);
    p[1] = static_cast<unsigned char>(value >> 8);
    return p + 2;
  }
};

enum class zm_read_result {
  ok,
  truncated,       // the file ends inside a section
  negative_count,  // a count above 32767, read as a negative 16-bit number
};

// The sections field by field. Each program keeps its own order of checks on top of these
// (which error a bad file gets depends on it); a reader returns false, or truncated, where the
// file ends inside what it reads.

// A vertex or face count: signed 16 bits, so a stored value above 32767 reads as negative.
inline zm_read_result read_zm_count(zm_reader& in, std::int16_t& count) {
  if (!in.read_i16(count)) return zm_read_result::truncated;
  return count < 0 ? zm_read_result::negative_count : zm_read_result::ok;
}

// One vertex, face normal or vertex normal.
inline bool read_zm_triple(zm_reader& in, zm_triple& t) {
  return in.read_i16(t[0]) && in.read_i16(t[1]) && in.read_i16(t[2]);
}

// A whole section of count triples; out is resized to count first.
inline bool read_zm_triples(zm_reader& in, std::size_t count, std::vector<zm_triple>& out) {
  out.resize(count);
  for (zm_triple& t : out) {
    if (!read_zm_triple(in, t)) return false;
  }
  return true;
}

// count vertex indices, unsigned 16 bits each: one face record, or all of them.
inline bool read_zm_indices(zm_reader& in, std::uint16_t* indices, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    if (!in.read_u16(indices[i])) return false;
  }
  return true;
}

// A count as the file stores it, cast to 16 bits: above MAX_COUNT it wraps, so a writer that
// must refuse such a count checks it first.
inline void put_zm_count(zm_writer& out, std::size_t count) {
  out.put_i16(static_cast<std::int16_t>(count));
}

// A section of count triples; positions beyond the end of triples are written as 0, 0, 0.
inline void put_zm_triples(zm_writer& out, const std::vector<zm_triple>& triples,
                           std::size_t count) {
  for (std::size_t i = 0; i < count; ++i)
    out.put_triple(i < triples.size() ? triples[i] : zm_triple{0, 0, 0});
}

// count vertex indices, as read_zm_indices reads them.
inline void put_zm_indices(zm_writer& out, const std::uint16_t* indices, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) out.put_u16(indices[i]);
}

// The start of the face section: the face count and the indices per face.
inline void put_zm_face_header(zm_writer& out, std::size_t face_count,
                               std::uint8_t vertices_per_face) {
  put_zm_count(out, face_count);
  out.put_u8(vertices_per_face);
}

// A whole object as stored: what a reader following the flags finds.
struct zm_object {
  std::uint16_t flags = 0;
  std::vector<zm_triple> vertices;
  std::uint8_t vertices_per_face = 0;
  std::vector<std::uint16_t> face_indices;  // face_count records of vertices_per_face each
  std::vector<zm_triple> face_normals;
  std::vector<zm_triple> vertex_normals;
  std::size_t face_count = 0;
};

// Reads flags and each section whose bit is set; stops after the last one.
zm_read_result read_zm_object(const unsigned char* bytes, std::size_t size, zm_object& object);
inline zm_read_result read_zm_object(const std::vector<unsigned char>& bytes, zm_object& object) {
  return read_zm_object(bytes.data(), bytes.size(), object);
}

// Writes flags and exactly the sections whose bits are set.
std::vector<unsigned char> write_zm_object(const zm_object& object);

// The length that the flags and counts at the start of bytes announce for the whole object;
// none where the file ends before a count or a count is above 32767.
std::optional<std::size_t> zm_announced_size(const std::vector<unsigned char>& bytes);

// The length of a file with these contents.
std::size_t zm_file_size(std::uint16_t flags, std::size_t vertex_count, std::size_t face_count,
                         std::size_t vertices_per_face);

}  // namespace zm::format
