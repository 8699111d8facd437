/*
 * Converts a ZM object between file bytes and a zm_object, and computes the length an object takes
 * from its flags and counts alone. Reading and writing walk the sections in the same order:
 * vertices, faces, face normals, vertex normals. The normal sections carry no count of their own,
 * so they depend on the vertex and face counts met earlier, which are zero when those sections are
 * absent.
 */
#include "format/zm.h"

#include <algorithm>
#include <utility>

namespace zm::format {

zm_read_result read_zm_object(const unsigned char* bytes, std::size_t size, zm_object& object) {
  // Clears what an earlier read left, since a section whose bit is unset is not touched below.
  object = zm_object{};
  zm_reader in(bytes, size);
  if (!in.read_u16(object.flags)) return zm_read_result::truncated;
  std::size_t vertex_count = 0;
  if (has_flag(object.flags, FLAG_VERTICES)) {
    std::int16_t count;
    if (zm_read_result r = read_zm_count(in, count); r != zm_read_result::ok) return r;
    vertex_count = static_cast<std::size_t>(count);
    if (!read_zm_triples(in, vertex_count, object.vertices)) return zm_read_result::truncated;
  }
  if (has_flag(object.flags, FLAG_FACES)) {
    std::int16_t count;
    if (zm_read_result r = read_zm_count(in, count); r != zm_read_result::ok) return r;
    object.face_count = static_cast<std::size_t>(count);
    if (!in.read_u8(object.vertices_per_face)) return zm_read_result::truncated;
    object.face_indices.resize(object.face_count * object.vertices_per_face);
    if (!read_zm_indices(in, object.face_indices.data(), object.face_indices.size()))
      return zm_read_result::truncated;
  }
  if (has_flag(object.flags, FLAG_FACE_NORMALS) &&
      !read_zm_triples(in, object.face_count, object.face_normals))
    return zm_read_result::truncated;
  if (has_flag(object.flags, FLAG_VERTEX_NORMALS) &&
      !read_zm_triples(in, vertex_count, object.vertex_normals))
    return zm_read_result::truncated;
  return zm_read_result::ok;
}

std::vector<unsigned char> write_zm_object(const zm_object& object) {
  std::size_t vertex_count = has_flag(object.flags, FLAG_VERTICES) ? object.vertices.size() : 0;
  std::size_t face_count = has_flag(object.flags, FLAG_FACES) ? object.face_count : 0;
  // The size must cover every put below, because the writer stores without a bounds check.
  zm_writer out(zm_file_size(object.flags, vertex_count, face_count, object.vertices_per_face));
  out.put_u16(object.flags);
  if (has_flag(object.flags, FLAG_VERTICES)) {
    put_zm_count(out, vertex_count);
    put_zm_triples(out, object.vertices, vertex_count);
  }
  if (has_flag(object.flags, FLAG_FACES)) {
    put_zm_face_header(out, face_count, object.vertices_per_face);
    std::size_t n = face_count * object.vertices_per_face;
    // A short face_indices is padded with index 0, so the section keeps the length its header
    // announces.
    for (std::size_t i = 0; i < n; ++i)
      out.put_u16(i < object.face_indices.size() ? object.face_indices[i] : 0);
  }
  if (has_flag(object.flags, FLAG_FACE_NORMALS))
    put_zm_triples(out, object.face_normals, face_count);
  if (has_flag(object.flags, FLAG_VERTEX_NORMALS))
    put_zm_triples(out, object.vertex_normals, vertex_count);
  // out.bytes is a member, so without std::move the return would copy it.
  return std::move(out.bytes);
}

std::optional<std::size_t> zm_announced_size(const std::vector<unsigned char>& bytes) {
  // The counts alone give the size; nothing else needs reading.
  zm_reader in(bytes);
  std::uint16_t flags;
  if (!in.read_u16(flags)) return std::nullopt;
  std::int16_t vertex_count = 0, face_count = 0;
  std::uint8_t per_face = 0;
  if (has_flag(flags, FLAG_VERTICES)) {
    if (read_zm_count(in, vertex_count) != zm_read_result::ok) return std::nullopt;
    // The coordinates are skipped at 6 bytes each; stopping at the end keeps size - position from
    // wrapping below zero, so the next read fails instead of running past the data.
    in.position = std::min(in.size, in.position + 6 * static_cast<std::size_t>(vertex_count));
  }
  if (has_flag(flags, FLAG_FACES) &&
      (read_zm_count(in, face_count) != zm_read_result::ok || !in.read_u8(per_face)))
    return std::nullopt;
  return zm_file_size(flags, static_cast<std::size_t>(vertex_count),
                      static_cast<std::size_t>(face_count), per_face);
}

std::size_t zm_file_size(std::uint16_t flags, std::size_t vertex_count, std::size_t face_count,
                         std::size_t vertices_per_face) {
  // With only vertices and faces set, 4 vertices and 2 triangles take 2 + 26 + 15 = 43 bytes.
  std::size_t size = 2;
  if (!has_flag(flags, FLAG_VERTICES)) vertex_count = 0;
  if (!has_flag(flags, FLAG_FACES)) face_count = 0;
  if (has_flag(flags, FLAG_VERTICES)) size += 2 + 6 * vertex_count;
  if (has_flag(flags, FLAG_FACES)) size += 3 + 2 * vertices_per_face * face_count;
  if (has_flag(flags, FLAG_FACE_NORMALS)) size += 6 * face_count;
  if (has_flag(flags, FLAG_VERTEX_NORMALS)) size += 6 * vertex_count;
  return size;
}

}  // namespace zm::format
