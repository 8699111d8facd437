#include "convert/asc_reader.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "common/console.h"
#include "common/files.h"
#include "common/runtime_error.h"
#include "common/text.h"
#include "format/zm.h"

namespace {

constexpr std::string_view READ_ERROR = "Error reading ASC file.";

bool is_number_char(char c) { return NUMBER_CHARS.find(c) != std::string_view::npos; }

// Makes line the first line, from the current one onward, that holds text.
void search(text_reader& in, std::string& line, std::string_view text) {
  while (!contains(line, text)) {
    if (!in.read_line(line)) stop_with_message(READ_ERROR);
  }
}

int count_after(std::string_view key, const std::string& line, const char* what) {
  double count = std::trunc(static_cast<double>(number_after(key, line)));
  if (!(count >= 0 && count <= MAX_COUNT)) {
    char message[128];
    std::snprintf(message, sizeof message,
                  "The Tri-mesh has %.9g %s; a ZM file holds 0 to 32767.", count, what);
    stop_with_message(message);
  }
  return static_cast<int>(count);
}

std::uint16_t index_after(std::string_view key, const std::string& line, int face,
                          std::size_t vertex_count) {
  double index = std::trunc(static_cast<double>(number_after(key, line)));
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

int open_asc_input(const std::string& input_name, std::string_view typed) {
  int error = 0;
  int fd = open_input(input_name, error, typed);
  if (fd < 0) stop_with_message("Counld not open ASC file.");
  return fd;
}

bool parse_asc_number(std::string_view text, float& value) {
  std::size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  std::size_t digits = 0, points = 0;
  for (std::size_t k = i; k < text.size(); ++k) {
    if (text[k] == '.') {
      ++points;
    } else if (text[k] >= '0' && text[k] <= '9') {
      ++digits;
    } else {
      return false;  // a sign inside the number
    }
  }
  if (points > 1 || digits + points == 0) return false;
  double number = 0;  // a lone point stands for 0
  if (digits > 0) {
    std::from_chars_result r = std::from_chars(text.data() + i, text.data() + text.size(), number);
    if (r.ec != std::errc{}) {  // beyond the range of a double
      std::string copy(text.substr(i));
      number = std::strtod(copy.c_str(), nullptr);
    }
  }
  value = static_cast<float>(negative ? -number : number);
  return true;
}

float number_after(std::string_view key, std::string_view line) {
  std::size_t at = line.find(key);
  if (at != std::string_view::npos) line.remove_prefix(at + 1);
  std::size_t start = 0;
  while (start < line.size() && !is_number_char(line[start])) ++start;
  std::size_t end = start;
  while (end < line.size() && is_number_char(line[end])) ++end;
  float value = 0;
  if (end == start || !parse_asc_number(line.substr(start, end - start), value))
    stop_with_message(READ_ERROR);
  return value;
}

void read_mesh(text_reader& in, converter_mesh& mesh) {
  std::string line;
  search(in, line, "Tri-mesh");
  int vertex_count = count_after("Vertices", line, "vertices");
  int face_count = count_after("Faces", line, "faces");
  console_line("");
  console_line("Reading Verticies");

  mesh.corners_per_face = 3;
  mesh.mesh_vertices.assign(static_cast<std::size_t>(vertex_count), float_triple{});
  for (int i = 0; i < vertex_count; ++i) {
    search(in, line, "Vertex " + std::to_string(i));
    float_triple& v = mesh.mesh_vertices[static_cast<std::size_t>(i)];
    v[0] = number_after("X:", line);
    v[1] = number_after("Y:", line);
    v[2] = number_after("Z:", line);
  }
  console_line("Reading Facets");

  mesh.mesh_normals.assign(static_cast<std::size_t>(face_count), float_triple{});
  mesh.mesh_faces.assign(static_cast<std::size_t>(face_count), {});
  for (int i = 0; i < face_count; ++i) {
    search(in, line, "Face " + std::to_string(i));
    std::array<std::uint16_t, 4>& face = mesh.mesh_faces[static_cast<std::size_t>(i)];
    face[0] = index_after("A:", line, i, mesh.mesh_vertices.size());
    face[1] = index_after("B:", line, i, mesh.mesh_vertices.size());
    face[2] = index_after("C:", line, i, mesh.mesh_vertices.size());
    face[3] = face[2];
  }
}
