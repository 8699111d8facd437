#include "convert/asc_reader.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "common/console.h"
#include "common/runtime_error.h"
#include "common/text.h"
#include "convert/asc_numbers.h"
#include "format/zm.h"

namespace {

constexpr std::string_view READ_ERROR = "Error reading ASC file.";

// Whether line begins with text: for 4 to 16 bytes two overlapping loads each, compared
// without a call or a loop.
bool same_bytes(const char* a, const char* b, std::size_t n) {
  if (n >= 8) {
    std::uint64_t a0, a1, b0, b1;
    std::memcpy(&a0, a, 8), std::memcpy(&a1, a + n - 8, 8);
    std::memcpy(&b0, b, 8), std::memcpy(&b1, b + n - 8, 8);
    return ((a0 ^ b0) | (a1 ^ b1)) == 0;
  }
  if (n >= 4) {
    std::uint32_t a0, a1, b0, b1;
    std::memcpy(&a0, a, 4), std::memcpy(&a1, a + n - 4, 4);
    std::memcpy(&b0, b, 4), std::memcpy(&b1, b + n - 4, 4);
    return ((a0 ^ b0) | (a1 ^ b1)) == 0;
  }
  std::size_t k = 0;
  while (k < n && a[k] == b[k]) ++k;
  return k == n;
}

bool starts_with(std::string_view line, std::string_view text) {
  if (text.size() > 16) return line.starts_with(text);
  return same_bytes(line.data(), text.data(), text.size());
}

// Whether line holds text. Exported lines begin with the text searched for, so that place is
// tried before the general search.
bool holds(std::string_view line, std::string_view text) {
  if (line.size() < text.size()) return false;
  if (starts_with(line, text)) return true;
  return find_text(line.substr(1), text) != std::string_view::npos;  // place 0 is done
}

// Makes line the first line, from the current one onward, that holds text.
// The line is a view of the reader's text, cut to 255 characters, valid until the next read.
// Inlined into the reading loops: a call per line costs more than a line that matches.
[[gnu::always_inline]] inline void search(text_reader& in, std::string_view& line,
                                          std::string_view text) {
  while (!holds(line, text)) {
    if (!in.next_line(line)) stop_with_message(READ_ERROR);
    line = line.substr(0, MAX_TEXT);
  }
}

// The line for name, from the current one onward, and its three numbers: how many converted,
// as find_numbers_after gives it. A line of the common shape is read in place and passed over
// at once, as no search for the next name of the kind finds it (where pass_over allows: the
// last vertex line is kept for the search of "Face 0"); current is then false, for a line
// already passed over. Any other line becomes the current one and is read by
// find_numbers_after.
[[gnu::always_inline]] inline int numbered_line(text_reader& in, std::string_view& line,
                                                bool& current, const counted_name& name,
                                                const char (&letters)[4], line_shape& shape,
                                                float (&values)[3], bool pass_over) {
  if (!current || !holds(line, name.name())) {
    for (;;) {
      if (pass_over) {
        const std::string_view text = in.buffered();
        if (const std::size_t end = read_numbered_line(text, name, letters, shape, values)) {
          in.pass_line(text.data() + end);
          current = false;
          return 3;
        }
      }
      if (!in.next_line(line)) stop_with_message(READ_ERROR);
      line = line.substr(0, MAX_TEXT);
      if (holds(line, name.name())) break;
    }
  }
  current = true;
  return find_numbers_after(letters, line, values);
}

int count_after(std::string_view key, std::string_view line, const char* what) {
  double count = std::trunc(static_cast<double>(number_after(key, line)));
  if (!(count >= 0 && count <= MAX_COUNT)) {
    char message[128];
    std::snprintf(message, sizeof message, "The Tri-mesh has %.9g %s; a ZM file holds 0 to 32767.",
                  count, what);
    stop_with_message(message);
  }
  return static_cast<int>(count);
}

std::uint16_t checked_index(float value, int face, std::size_t vertex_count) {
  // Above -1 the conversion truncates as trunc does (to 0 for -0.5), with no test of a double.
  if (value > -1.0f && value < 32768.0f) {
    const int index = static_cast<int>(value);
    if (static_cast<std::size_t>(index) < vertex_count) return static_cast<std::uint16_t>(index);
  }
  double index = std::trunc(static_cast<double>(value));
  if (!(index >= 0 && index < static_cast<double>(vertex_count))) {
    char message[160];
    std::snprintf(message, sizeof message,
                  "Face %d uses vertex %.9g, but the Tri-mesh has %zu vertices.", face,
                  index == 0 ? 0.0 : index, vertex_count);
    stop_with_message(message);
  }
  return static_cast<std::uint16_t>(index);
}

}  // namespace

float number_after(std::string_view key, std::string_view line) {
  float value = 0;
  if (!find_number_after(key, line, value)) stop_with_message(READ_ERROR);
  return value;
}

void read_mesh(text_reader& in, converter_mesh& mesh) {
  std::string_view line;
  search(in, line, "Tri-mesh");
  int vertex_count = count_after("Vertices", line, "vertices");
  int face_count = count_after("Faces", line, "faces");
  console_line("");
  console_line("Reading Verticies");

  mesh.corners_per_face = 3;
  mesh.mesh_vertices.assign(static_cast<std::size_t>(vertex_count), float_triple{});
  bool current = true;
  counted_name vertex_name("Vertex ");
  line_shape vertex_shape;
  for (int i = 0; i < vertex_count; ++i, vertex_name.count_up()) {
    float xyz[3];
    if (numbered_line(in, line, current, vertex_name, "XYZ", vertex_shape, xyz,
                      i + 1 < vertex_count) != 3)
      stop_with_message(READ_ERROR);
    mesh.mesh_vertices[static_cast<std::size_t>(i)] = {xyz[0], xyz[1], xyz[2]};
  }
  console_line("Reading Facets");

  mesh.mesh_normals.assign(static_cast<std::size_t>(face_count), float_triple{});
  mesh.mesh_faces.assign(static_cast<std::size_t>(face_count), {});
  counted_name face_name("Face ");
  line_shape face_shape;
  for (int i = 0; i < face_count; ++i, face_name.count_up()) {
    std::array<std::uint16_t, 4>& face = mesh.mesh_faces[static_cast<std::size_t>(i)];
    // Each index is checked before the next number is looked at, so a bad index is named
    // even where a later number of the line does not convert.
    float abc[3];
    const int converted = numbered_line(in, line, current, face_name, "ABC", face_shape, abc, true);
    for (int k = 0; k < 3; ++k) {
      if (k == converted) stop_with_message(READ_ERROR);
      face[static_cast<std::size_t>(k)] = checked_index(abc[k], i, mesh.mesh_vertices.size());
    }
    face[3] = face[2];
  }
}
