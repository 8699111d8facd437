#include "convert/asc_reader.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "common/console.h"
#include "common/fresh_memory.h"
#include "common/runtime_error.h"
#include "common/text.h"
#include "convert/asc_numbers.h"
#include "format/zm.h"

namespace zm::convert {

using namespace zm::common;
using namespace zm::format;

namespace {

constexpr std::string_view READ_ERROR = "Error reading ASC file.";

// Lines read in place by one call at most.
constexpr std::size_t LINES_AT_ONCE = 64;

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

// Lines for name of the common shape read in place and passed over at once, up to count of
// them, while the current line is not the name's: no search for the next name of the kind
// finds them. Their numbers are in values, name counted up after each; current is false after
// any, for a line already passed over. Returns how many were read.
[[gnu::always_inline]] inline std::size_t lines_in_place(text_reader& in, std::string_view line,
                                                         bool& current, counted_name& name,
                                                         const char (&letters)[4],
                                                         line_shape& shape, float (*values)[3],
                                                         std::size_t count) {
  if (count == 0 || (current && holds(line, name.name()))) return 0;
  const std::string_view text = in.buffered();
  std::size_t end = 0;
  const std::size_t read = read_numbered_lines(text, name, letters, shape, values, count, end);
  if (read > 0) {
    in.pass_line(text.data() + end);
    current = false;
  }
  return read;
}

// The line for name, from the current one onward, made the current one, and its three
// numbers: how many converted, as find_numbers_after gives it.
int numbered_line(text_reader& in, std::string_view& line, bool& current, const counted_name& name,
                  const char (&letters)[4], float (&values)[3]) {
  if (!current || !holds(line, name.name())) {
    do {
      if (!in.next_line(line)) stop_with_message(READ_ERROR);
      line = line.substr(0, MAX_TEXT);
    } while (!holds(line, name.name()));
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

// table made count entries of T{} long, its pages mapped at once.
template <typename T>
void fresh_table(std::vector<T>& table, int count) {
  const std::size_t size = static_cast<std::size_t>(count);
  table.reserve(size);
  prepare_for_writing(table.data(), size * sizeof(T));
  table.assign(size, T{});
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
  fresh_table(mesh.mesh_vertices, vertex_count);
  bool current = true;
  counted_name vertex_name("Vertex ");
  line_shape vertex_shape;
  for (int i = 0; i < vertex_count;) {
    float xyz[LINES_AT_ONCE][3];
    // The last vertex line is kept for the search of "Face 0".
    const std::size_t left = static_cast<std::size_t>(vertex_count - 1 - i);
    std::size_t read = lines_in_place(in, line, current, vertex_name, "XYZ", vertex_shape, xyz,
                                      std::min(left, LINES_AT_ONCE));
    if (read == 0) {
      if (numbered_line(in, line, current, vertex_name, "XYZ", xyz[0]) != 3)
        stop_with_message(READ_ERROR);
      vertex_name.count_up();
      read = 1;
    }
    for (std::size_t k = 0; k < read; ++k)
      mesh.mesh_vertices[static_cast<std::size_t>(i) + k] = {xyz[k][0], xyz[k][1], xyz[k][2]};
    i += static_cast<int>(read);
  }
  console_line("Reading Facets");

  fresh_table(mesh.mesh_normals, face_count);
  fresh_table(mesh.mesh_faces, face_count);
  counted_name face_name("Face ");
  line_shape face_shape;
  for (int i = 0; i < face_count;) {
    float abc[LINES_AT_ONCE][3];
    const std::size_t left = static_cast<std::size_t>(face_count - i);
    std::size_t read = lines_in_place(in, line, current, face_name, "ABC", face_shape, abc,
                                      std::min(left, LINES_AT_ONCE));
    int converted = 3;
    if (read == 0) {
      converted = numbered_line(in, line, current, face_name, "ABC", abc[0]);
      face_name.count_up();
      read = 1;
    }
    // Each index is checked before the next number is looked at, so a bad index is named
    // even where a later number of the line does not convert.
    for (std::size_t f = 0; f < read; ++f, ++i) {
      std::array<std::uint16_t, 4>& face = mesh.mesh_faces[static_cast<std::size_t>(i)];
      for (int k = 0; k < 3; ++k) {
        if (k == converted) stop_with_message(READ_ERROR);
        face[static_cast<std::size_t>(k)] = checked_index(abc[f][k], i, mesh.mesh_vertices.size());
      }
      face[3] = face[2];
    }
  }
}

}  // namespace zm::convert
