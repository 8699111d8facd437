/*
 * Turns a ZM file into a wfix_object and back, and reverses faces in between. Loading reads the
 * whole file, parses it field by field and ends the program on anything but a complete object of
 * the handled layout, so the sort and the writer can rely on matching array sizes and valid
 * indices. Saving builds all the bytes in memory before the output is touched. Reversing a face
 * changes its indices and its normal together and leaves its sorted flag alone.
 */
#include "wfix/object_records.h"

#include <algorithm>
#include <utility>

#include "common/files.h"
#include "common/runtime_error.h"
#include "format/file_kind.h"
#include "format/missing_input.h"

namespace zm::wfix {

using namespace zm::common;
using namespace zm::format;

namespace {

constexpr std::uint16_t SECTION_BITS =
    FLAG_VERTICES | FLAG_FACES | FLAG_FACE_NORMALS | FLAG_VERTEX_NORMALS;
// Compared for equality under SECTION_BITS, so an extra vertex normal section is refused just as a
// lacking section is.
constexpr std::uint16_t HANDLED_SECTIONS = FLAG_VERTICES | FLAG_FACES | FLAG_FACE_NORMALS;

constexpr error_site READ_SITE{0x0041, 0x00C6};
constexpr error_site WRITE_SITE{0x0041, 0x01B4};

// A section count; a negative one (above 32767) is refused naming the section.
parse_result read_count(zm_reader& in, const char* section, std::int16_t& count,
                        std::string& problem) {
  switch (read_zm_count(in, count)) {
    case zm_read_result::ok: return parse_result::ok;
    case zm_read_result::truncated: return parse_result::truncated;
    case zm_read_result::negative_count: break;
  }
  problem = std::string("Cannot rewrite this file: its ") + section + " count is above 32767.";
  return parse_result::refused;
}

// Negated in 32 bits, where 32768 fits, then narrowed. Negating twice restores any value, so a
// face flipped twice is as it was.
std::int16_t negated(std::int16_t value) {
  return static_cast<std::int16_t>(-static_cast<std::int32_t>(value));  // -32768 stays -32768
}

}  // namespace

parse_result parse_object_records(const std::vector<unsigned char>& bytes, wfix_object& object,
                                  std::string& problem) {
  return parse_object_records(zm_file{bytes, bytes.size(), true}, object, problem);
}

parse_result parse_object_records(const zm_file& held, wfix_object& object, std::string& problem) {
  const std::vector<unsigned char>& bytes = held.bytes;
  // Cleared first so that a reused object carries nothing over. After a result other than ok it
  // may be partly filled.
  object = wfix_object{};
  problem.clear();
  zm_reader in(bytes);
  if (!in.read_u16(object.flags)) return parse_result::truncated;
  if ((object.flags & SECTION_BITS) != HANDLED_SECTIONS) {
    problem =
        "Cannot rewrite this file: it must hold vertices, faces and face normals only "
        "(flags " +
        std::to_string(object.flags & SECTION_BITS) + ").";
    return parse_result::refused;
  }
  std::int16_t vertex_count;
  if (parse_result r = read_count(in, "vertex", vertex_count, problem); r != parse_result::ok)
    return r;
  if (!read_zm_triples(in, static_cast<std::size_t>(vertex_count), object.vertices))
    return parse_result::truncated;
  std::int16_t face_count;
  if (parse_result r = read_count(in, "face", face_count, problem); r != parse_result::ok) return r;
  if (!in.read_u8(object.vertices_per_face)) return parse_result::truncated;
  if (object.vertices_per_face != 3) {
    // Four are what FACECONV writes of a drawing: zmimport converts it with three.
    problem =
        "Cannot rewrite this file: it has " + std::to_string(object.vertices_per_face) +
        " indices per face, not 3" +
        (object.vertices_per_face == 4 ? "; convert the drawing with zmimport, which writes 3."
                                       : ".");
    return parse_result::refused;
  }
  // The count is at most 32767 here, which bounds the allocation made before any face is read.
  object.faces.resize(static_cast<std::size_t>(face_count));
  for (wfix_face& f : object.faces) {
    if (!read_zm_indices(in, f.data(), f.size())) return parse_result::truncated;
  }
  if (!read_zm_triples(in, object.faces.size(), object.face_normals))
    return parse_result::truncated;
  // The seed search and the edge index use these indices without a further check. With 8 vertices,
  // index 7 passes and 8 is refused.
  for (std::size_t i = 0; i < object.faces.size(); ++i) {
    for (std::uint16_t index : object.faces[i]) {
      if (index >= object.vertices.size()) {
        problem = "Cannot rewrite this file: face " + std::to_string(i) + " uses vertex " +
                  std::to_string(index) + ", but there are only " +
                  std::to_string(object.vertices.size()) + " vertices.";
        return parse_result::refused;
      }
    }
  }
  // Measured from held.size, the size recorded for the file, rather than from the length of
  // held.bytes.
  if (std::uint64_t after = held.size - in.position; after > 0) {
    problem = "Cannot rewrite this file: it holds " + zm_byte_count(after, held.counted_all) +
              " after its face normals, which the rewrite would drop.";
    return parse_result::refused;
  }
  // Sized only on success, one flag per face. The sort reads and sets these flags by face number.
  object.sorted.assign(object.faces.size(), 0);
  return parse_result::ok;
}

std::vector<unsigned char> object_record_bytes(const wfix_object& object) {
  zm_writer out(zm_file_size(HANDLED_SECTIONS, object.vertices.size(), object.faces.size(), 3));
  // Written as read, so bits outside the four section bits survive the rewrite.
  out.put_u16(object.flags);
  put_zm_count(out, object.vertices.size());
  put_zm_triples(out, object.vertices, object.vertices.size());
  put_zm_face_header(out, object.faces.size(), object.vertices_per_face);
  for (const wfix_face& f : object.faces) put_zm_indices(out, f.data(), f.size());
  put_zm_triples(out, object.face_normals, object.faces.size());  // one normal per face
  // A member of a local is not moved implicitly on return; without std::move the whole buffer
  // would be copied.
  return std::move(out.bytes);
}

wfix_object load_object_records(const std::string& name, std::string_view typed,
                                input_file* locked) {
  int error = 0;
  // Declared outside the block because locked may point to it until the reading is done.
  input_file opened;
  if (locked == nullptr || !locked->is_open()) {
    opened = open_input(name, error, typed);
    if (!opened.is_open())
      runtime_error(error, READ_SITE, missing_input_lines(name, typed, WFIX_INPUT_RULE).substr(1));
    locked = &opened;
  }
  zm_file held;
  if (error = read_zm_file(*locked, held); error != 0) runtime_error(error, READ_SITE);
  wfix_object object;
  std::string problem;
  parse_result result = parse_object_records(held, object, problem);
  if (result == parse_result::ok) return object;
  // A model of another kind is named after the line of the failure itself.
  std::string lines = result == parse_result::truncated
                          ? failure_line(locked->path(), ends_too_soon(held.bytes.size()))
                          : problem;
  // Tried for both failures, since a file of another format may look either truncated or refused
  // when read as a ZM object.
  if (std::string kind = not_a_zm_object_line(held, locked->path()); !kind.empty())
    lines += '\n' + kind;
  // A truncated file ends as run-time error 100, a refused one with a plain message. Neither call
  // returns, which is why no return statement follows.
  if (result == parse_result::truncated) runtime_error(100, READ_SITE, lines);
  stop_with_message(lines);
}

void save_object_records(const std::string& name, const wfix_object& object,
                         std::string_view typed) {
  if (int error = write_file_atomically(name, object_record_bytes(object), typed); error != 0)
    runtime_error(error, WRITE_SITE);
}

void refuse_to_write(std::string_view line) { runtime_error(5, WRITE_SITE, line); }

// Counts flags still zero. When the sort finds no seed it marks nothing, so every face is counted.
std::size_t unsorted_face_count(const wfix_object& object) {
  return static_cast<std::size_t>(std::count(object.sorted.begin(), object.sorted.end(), 0));
}

// Exchanging any two different positions reverses the winding, and the normal is negated with it
// so that both keep agreeing. From 4, 7, 9, positions 1 and 2 give 4, 9, 7, and positions 0 and 2
// give 9, 7, 4, which is the same cycle from another start. Equal positions would negate the
// normal without turning the face.
void flip_face(wfix_object& object, std::size_t face, int first, int second) {
  std::swap(object.faces[face][first], object.faces[face][second]);
  for (std::int16_t& c : object.face_normals[face]) c = negated(c);
}

void swap_normals(wfix_object& object) {
  for (std::size_t i = 0; i < object.faces.size(); ++i) flip_face(object, i, 1, 2);
}

}  // namespace zm::wfix
