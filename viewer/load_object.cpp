#include "viewer/load_object.h"

#include <cmath>

#include "common/console.h"
#include "common/files.h"
#include "common/runtime_error.h"
#include "common/text.h"
#include "format/file_kind.h"
#include "format/mesh.h"
#include "format/missing_input.h"
#include "format/zm.h"
#include "format/zm_file.h"

namespace zm::viewer {

using namespace zm::common;
using namespace zm::format;

namespace {

constexpr error_site READ_FILE_SITE{0x0002, 0x0040};
constexpr error_site READ_VERTICES_SITE{0x0002, 0x0052};
constexpr error_site READ_FACES_SITE{0x0002, 0x0077};
constexpr error_site READ_FACE_NORMALS_SITE{0x0002, 0x00A3};
constexpr error_site READ_VERTEX_NORMALS_SITE{0x0002, 0x00C1};

constexpr const char* READ_FAILURE = "Error reading data file";

// The warning for bytes after the sections the flags name: they are not read. It comes
// before the progress bar, so that on a terminal it has a row of its own.
void warn_bytes_not_read(const std::string& line, std::string_view source) {
  if (line.empty()) return;
  console_warning(source.empty() ? line : failure_line(source, line));
}

void draw_progress_bar() {
  console_write("[");
  console_move_to_column(6);
  console_write("]");
  console_move_to_column(2);
}

// For a file that holds a model of another format: the line naming its kind, which follows
// the viewer's own line wherever it stops, or is a warning where it does not.
std::string other_kind;

std::string followed_by_kind(std::string lines) {
  if (!other_kind.empty()) lines += "\n" + other_kind;
  return lines;
}

[[noreturn]] void refuse(const std::string& text) { stop_with_message(followed_by_kind(text)); }

// Run-time error 100 for a file that ends inside a section.
[[noreturn]] void file_ends_too_soon(const zm_reader& in, error_site site,
                                     std::string_view source) {
  const std::string reason = ends_too_soon(in.size);
  runtime_error(100, site,
                followed_by_kind(source.empty() ? reason : failure_line(source, reason)));
}

std::int16_t read_count(zm_reader& in, error_site site, const char* what, std::string_view source) {
  std::int16_t count;
  switch (read_zm_count(in, count)) {
    case zm_read_result::ok: break;
    case zm_read_result::truncated: file_ends_too_soon(in, site, source);
    case zm_read_result::negative_count:
      refuse(std::string("The ") + what + " count " +
             std::to_string(static_cast<std::uint16_t>(count)) + " is above the limit of 32767");
  }
  return count;
}

zm_triple read_triple(zm_reader& in, error_site site, std::string_view source) {
  zm_triple t;
  if (!read_zm_triple(in, t)) file_ends_too_soon(in, site, source);
  return t;
}

// A normal as the file stores it (times 256), doubled so that a unit normal has length 512.
vec3 read_doubled_triple(zm_reader& in, error_site site, std::string_view source) {
  const zm_triple t = read_triple(in, site, source);
  return {2 * t[0], 2 * t[1], 2 * t[2]};
}

void check_face_indices(const viewer_object& object) {
  for (int f = 0; f < object.face_count; ++f) {
    const viewer_face& face = object.faces[static_cast<std::size_t>(f)];
    for (int slot = 0; slot < object.vertices_per_face; ++slot) {
      if (face[static_cast<std::size_t>(slot)] >= object.vertex_count)
        refuse("Face " + std::to_string(f) + " uses vertex " +
               std::to_string(face[static_cast<std::size_t>(slot)]) + ", but the object has " +
               std::to_string(object.vertex_count) + " vertices");
    }
  }
}

// The normals a converter would have stored for these faces, doubled as if read from the file.
// A face whose normal vanishes gets 0, 0, 0 without a warning: the viewer's console shows only
// its own progress.
void compute_missing_face_normals(viewer_object& object) {
  converter_mesh mesh;
  mesh.mesh_vertices.reserve(object.vertices.size());
  for (const vec3& v : object.vertices)
    mesh.mesh_vertices.push_back(
        {static_cast<float>(v.x), static_cast<float>(v.y), static_cast<float>(v.z)});
  mesh.mesh_faces = object.faces;  // a face of three repeats its third index in the fourth slot
  mesh.corners_per_face = static_cast<std::uint8_t>(object.vertices_per_face);
  compute_face_normals(mesh, degenerate_faces::quiet);
  for (std::size_t f = 0; f < object.faces.size(); ++f) {
    const zm_triple stored = stored_normal(mesh.mesh_normals[f]);
    object.face_normals[f] = {2 * stored[0], 2 * stored[1], 2 * stored[2]};
  }
}

}  // namespace

namespace {
// Everything after the bytes are held: the sections into object, with the progress bar.
void read_sections(const std::vector<unsigned char>& bytes, viewer_object& object,
                   std::string_view source);
}  // namespace

void load_object(const std::string& name, std::string_view typed, viewer_object& object) {
  int error_number = 0;
  input_file file = open_input(name, error_number, typed);
  if (!file.is_open())
    stop_with_message(READ_FAILURE + missing_input_lines(name, typed, SHOW_INPUT_RULE));
  zm_file held;
  if (int status = read_zm_file(file, held); status != 0) runtime_error(status, READ_FILE_SITE);
  const std::string path = file.path();
  file.close();
  load_held_object(held, object, path);
}

void load_held_object(const zm_file& held, viewer_object& object, std::string_view source) {
  other_kind = not_a_zm_object_line(held, source);
  object = viewer_object{};
  warn_bytes_not_read(zm_bytes_not_read_line(held), source);
  read_sections(held.bytes, object, source);
  if (!other_kind.empty()) console_warning(other_kind);  // read as a ZM object all the same
  other_kind.clear();
}

void load_object_bytes(const std::vector<unsigned char>& bytes, viewer_object& object,
                       std::string_view source) {
  object = viewer_object{};
  const std::optional<std::size_t> announced = zm_announced_size(bytes);
  if (announced && *announced < bytes.size())
    warn_bytes_not_read(bytes_not_read_line(bytes.size() - *announced, true), source);
  read_sections(bytes, object, source);
}

namespace {

void read_sections(const std::vector<unsigned char>& bytes, viewer_object& object,
                   std::string_view source) {
  console_line("Reading ZM file");
  draw_progress_bar();

  zm_reader in(bytes);
  std::uint16_t flags;
  if (!in.read_u16(flags)) file_ends_too_soon(in, READ_VERTICES_SITE, source);
  std::int32_t largest = 0;

  if (has_flag(flags, FLAG_VERTICES)) {
    object.vertex_count = read_count(in, READ_VERTICES_SITE, "vertex", source);
    const auto v = static_cast<std::size_t>(object.vertex_count);
    object.vertices.assign(v, vec3{});
    for (vec3& p : object.vertices) {
      const zm_triple t = read_triple(in, READ_VERTICES_SITE, source);
      p = {t[0], t[1], t[2]};
      if (p.x > largest) largest = p.x;
      if (p.y > largest) largest = p.y;
      if (p.z > largest) largest = p.z;
    }
  }
  console_write(".");

  if (has_flag(flags, FLAG_FACES)) {
    object.face_count = read_count(in, READ_FACES_SITE, "face", source);
    object.faces.assign(static_cast<std::size_t>(object.face_count), viewer_face{});
    std::uint8_t per_face;
    if (!in.read_u8(per_face)) file_ends_too_soon(in, READ_FACES_SITE, source);
    if (per_face != 3 && per_face != 4)
      refuse("Faces with " + std::to_string(per_face) +
             " vertex indices cannot be shown (only 3 or 4)");
    object.vertices_per_face = per_face;
    for (viewer_face& face : object.faces) {
      if (!read_zm_indices(in, face.data(), per_face))
        file_ends_too_soon(in, READ_FACES_SITE, source);
      if (per_face == 3) face[3] = face[2];
    }
    check_face_indices(object);
  }
  console_write(".");

  object.face_normals.assign(static_cast<std::size_t>(object.face_count), vec3{});
  if (has_flag(flags, FLAG_FACE_NORMALS)) {
    for (vec3& n : object.face_normals) n = read_doubled_triple(in, READ_FACE_NORMALS_SITE, source);
  } else {
    compute_missing_face_normals(object);
  }

  // A vertex-normal section is read, so that a short file still fails, but the normals that
  // shade the object are always computed from the faces.
  object.vertex_normals.assign(static_cast<std::size_t>(object.vertex_count), vec3{});
  if (has_flag(flags, FLAG_VERTEX_NORMALS)) {
    for (vec3& n : object.vertex_normals)
      n = read_doubled_triple(in, READ_VERTEX_NORMALS_SITE, source);
  }
  compute_vertex_normals(object);
  console_write(".");

  object.front_bits.assign((static_cast<std::size_t>(object.face_count) + 7) / 8, 0);
  object.draw_records.assign(static_cast<std::size_t>(object.face_count), draw_record{});
  object.vertex_depths.assign(static_cast<std::size_t>(object.vertex_count), 0);
  object.vertex_corners.assign(static_cast<std::size_t>(object.vertex_count), triangle_corner{});
  object.record_corners.assign(static_cast<std::size_t>(object.face_count), triangle_corners{});
  object.draw_order.assign(static_cast<std::size_t>(object.face_count), 0);
  object.sort_scratch.assign(static_cast<std::size_t>(object.face_count), 0);
  object.sort_places.assign(std::size_t{SORT_STREAMS} * DIRECT_BUCKETS, 0);
  object.sorted_count = 0;
  console_write(".");

  object.depth_offset = 3 * largest;
}

}  // namespace

void compute_vertex_normals(viewer_object& object) {
  const auto v = static_cast<std::size_t>(object.vertex_count);
  // Each face adds its normal once to every distinct vertex among its first three indices;
  // integer sums do not depend on the order, so this equals testing every face per vertex.
  std::vector<std::uint32_t> sums(3 * v, 0);
  std::vector<std::uint32_t> uses(v, 0);
  for (std::size_t f = 0; f < object.faces.size(); ++f) {
    const viewer_face& face = object.faces[f];
    const vec3& n = object.face_normals[f];
    for (int c = 0; c < 3; ++c) {
      const std::uint16_t w = face[static_cast<std::size_t>(c)];
      if ((c >= 1 && w == face[0]) || (c == 2 && w == face[1])) continue;
      sums[3 * w] += static_cast<std::uint32_t>(n.x);
      sums[3 * w + 1] += static_cast<std::uint32_t>(n.y);
      sums[3 * w + 2] += static_cast<std::uint32_t>(n.z);
      ++uses[w];
    }
  }
  object.vertex_normals.assign(v, vec3{});
  for (std::size_t i = 0; i < v; ++i) {
    if (uses[i] == 0) continue;
    const double sx = static_cast<std::int32_t>(sums[3 * i]);
    const double sy = static_cast<std::int32_t>(sums[3 * i + 1]);
    const double sz = static_cast<std::int32_t>(sums[3 * i + 2]);
    const double length = std::sqrt(sx * sx + sy * sy + sz * sz);
    if (length == 0) continue;
    object.vertex_normals[i] = {static_cast<std::int32_t>(std::round(sx / length * 512)),
                                static_cast<std::int32_t>(std::round(sy / length * 512)),
                                static_cast<std::int32_t>(std::round(sz / length * 512))};
  }
}

}  // namespace zm::viewer
