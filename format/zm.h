#pragma once
// The ZM object file: flags, then the sections whose bits are set, every field little-endian,
// 16 bits wide except vertices_per_face (one byte). No magic, no padding, no trailing data.

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

inline constexpr std::uint16_t FLAG_VERTICES = 1;        // vertex_count, vertex records
inline constexpr std::uint16_t FLAG_FACES = 2;           // face_count, vertices_per_face, faces
inline constexpr std::uint16_t FLAG_FACE_NORMALS = 4;    // one normal per face, times 256
inline constexpr std::uint16_t FLAG_VERTEX_NORMALS = 8;  // one normal per vertex, times 256
inline constexpr int MAX_COUNT = 32767;                  // counts are signed 16-bit

inline bool has_flag(std::uint16_t flags, std::uint16_t bit) { return (flags & bit) == bit; }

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

// Field-by-field writing into memory; the bytes then go to the file in one atomic write.
struct zm_writer {
  std::vector<unsigned char> bytes;

  void put_u8(std::uint8_t value) { bytes.push_back(value); }
  void put_u16(std::uint16_t value) {
    bytes.push_back(static_cast<unsigned char>(value & 0xFF));
    bytes.push_back(static_cast<unsigned char>(value >> 8));
  }
  void put_i16(std::int16_t value) { put_u16(static_cast<std::uint16_t>(value)); }
};

using zm_triple = std::array<std::int16_t, 3>;

// A whole object as stored: what a reader following the flags finds.
struct zm_object {
  std::uint16_t flags = 0;
  std::vector<zm_triple> vertices;
  std::uint8_t vertices_per_face = 0;
  std::vector<std::uint16_t> face_indices;  // face_count() records of vertices_per_face each
  std::vector<zm_triple> face_normals;
  std::vector<zm_triple> vertex_normals;
  std::size_t face_count = 0;
};

enum class zm_read_result {
  ok,
  truncated,       // the file ends inside a section
  negative_count,  // a count above 32767, read as a negative 16-bit number
};

// Reads flags and each section whose bit is set; stops after the last one.
zm_read_result read_zm_object(const unsigned char* bytes, std::size_t size, zm_object& object);
inline zm_read_result read_zm_object(const std::vector<unsigned char>& bytes, zm_object& object) {
  return read_zm_object(bytes.data(), bytes.size(), object);
}

// Writes flags and exactly the sections whose bits are set.
std::vector<unsigned char> write_zm_object(const zm_object& object);

// The length of a file with these contents.
std::size_t zm_file_size(std::uint16_t flags, std::size_t vertex_count, std::size_t face_count,
                         std::size_t vertices_per_face);
