#include "format/zm.h"

namespace {

bool read_triples(zm_reader& in, std::size_t count, std::vector<zm_triple>& out) {
  out.resize(count);
  for (zm_triple& t : out) {
    if (!in.read_i16(t[0]) || !in.read_i16(t[1]) || !in.read_i16(t[2])) return false;
  }
  return true;
}

void put_triples(zm_writer& out, const std::vector<zm_triple>& triples, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    zm_triple t = i < triples.size() ? triples[i] : zm_triple{0, 0, 0};
    out.put_i16(t[0]);
    out.put_i16(t[1]);
    out.put_i16(t[2]);
  }
}

}  // namespace

zm_read_result read_zm_object(const unsigned char* bytes, std::size_t size, zm_object& object) {
  object = zm_object{};
  zm_reader in(bytes, size);
  if (!in.read_u16(object.flags)) return zm_read_result::truncated;
  std::size_t vertex_count = 0;
  if (has_flag(object.flags, FLAG_VERTICES)) {
    std::int16_t count;
    if (!in.read_i16(count)) return zm_read_result::truncated;
    if (count < 0) return zm_read_result::negative_count;
    vertex_count = static_cast<std::size_t>(count);
    if (!read_triples(in, vertex_count, object.vertices)) return zm_read_result::truncated;
  }
  if (has_flag(object.flags, FLAG_FACES)) {
    std::int16_t count;
    if (!in.read_i16(count)) return zm_read_result::truncated;
    if (count < 0) return zm_read_result::negative_count;
    object.face_count = static_cast<std::size_t>(count);
    if (!in.read_u8(object.vertices_per_face)) return zm_read_result::truncated;
    object.face_indices.resize(object.face_count * object.vertices_per_face);
    for (std::uint16_t& index : object.face_indices) {
      if (!in.read_u16(index)) return zm_read_result::truncated;
    }
  }
  if (has_flag(object.flags, FLAG_FACE_NORMALS) &&
      !read_triples(in, object.face_count, object.face_normals))
    return zm_read_result::truncated;
  if (has_flag(object.flags, FLAG_VERTEX_NORMALS) &&
      !read_triples(in, vertex_count, object.vertex_normals))
    return zm_read_result::truncated;
  return zm_read_result::ok;
}

std::vector<unsigned char> write_zm_object(const zm_object& object) {
  zm_writer out;
  std::size_t vertex_count = has_flag(object.flags, FLAG_VERTICES) ? object.vertices.size() : 0;
  std::size_t face_count = has_flag(object.flags, FLAG_FACES) ? object.face_count : 0;
  out.bytes.reserve(zm_file_size(object.flags, vertex_count, face_count, object.vertices_per_face));
  out.put_u16(object.flags);
  if (has_flag(object.flags, FLAG_VERTICES)) {
    out.put_i16(static_cast<std::int16_t>(vertex_count));
    put_triples(out, object.vertices, vertex_count);
  }
  if (has_flag(object.flags, FLAG_FACES)) {
    out.put_i16(static_cast<std::int16_t>(face_count));
    out.put_u8(object.vertices_per_face);
    std::size_t n = face_count * object.vertices_per_face;
    for (std::size_t i = 0; i < n; ++i)
      out.put_u16(i < object.face_indices.size() ? object.face_indices[i] : 0);
  }
  if (has_flag(object.flags, FLAG_FACE_NORMALS)) put_triples(out, object.face_normals, face_count);
  if (has_flag(object.flags, FLAG_VERTEX_NORMALS))
    put_triples(out, object.vertex_normals, vertex_count);
  return out.bytes;
}

std::size_t zm_file_size(std::uint16_t flags, std::size_t vertex_count, std::size_t face_count,
                         std::size_t vertices_per_face) {
  std::size_t size = 2;
  if (!has_flag(flags, FLAG_VERTICES)) vertex_count = 0;
  if (!has_flag(flags, FLAG_FACES)) face_count = 0;
  if (has_flag(flags, FLAG_VERTICES)) size += 2 + 6 * vertex_count;
  if (has_flag(flags, FLAG_FACES)) size += 3 + 2 * vertices_per_face * face_count;
  if (has_flag(flags, FLAG_FACE_NORMALS)) size += 6 * face_count;
  if (has_flag(flags, FLAG_VERTEX_NORMALS)) size += 6 * vertex_count;
  return size;
}
