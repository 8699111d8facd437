#include "convert/asc_reader.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <cstdio>
#include <cstdlib>

#include "common/console.h"
#include "common/runtime_error.h"
#include "convert/decimal.h"
#include "format/zm.h"

namespace {

constexpr std::string_view READ_ERROR = "Error reading ASC file.";

constexpr double POWERS_OF_TEN[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                    1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                    1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// Membership in NUMBER_CHARS.
bool is_number_char(char c) { return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.'; }

// The position of the first occurrence of text in line, or npos: memchr for the first
// character, the few others compared in place.
std::size_t find_text(std::string_view line, std::string_view text) {
  if (text.empty()) return 0;
  const char* const begin = line.data();
  const char* const end = begin + line.size();
  for (const char* p = begin; static_cast<std::size_t>(end - p) >= text.size(); ++p) {
    p = static_cast<const char*>(
        std::memchr(p, text[0], static_cast<std::size_t>(end - p) - text.size() + 1));
    if (p == nullptr) break;
    std::size_t k = 1;
    while (k < text.size() && p[k] == text[k]) ++k;
    if (k == text.size()) return static_cast<std::size_t>(p - begin);
  }
  return std::string_view::npos;
}

// "Vertex 12", "Face 7": a prefix followed by a number, built in a buffer of its own.
struct numbered_text {
  char text[32];
  std::size_t prefix;

  explicit numbered_text(std::string_view p) : prefix(p.size()) {
    std::memcpy(text, p.data(), prefix);
  }
  std::string_view operator()(int i) {
    char* end = std::to_chars(text + prefix, text + sizeof text, i).ptr;
    return std::string_view(text, static_cast<std::size_t>(end - text));
  }
};

// Makes line the first line, from the current one onward, that holds text.
void search(text_reader& in, std::string& line, std::string_view text) {
  while (find_text(line, text) == std::string_view::npos) {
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

bool parse_asc_number(std::string_view text, float& value) {
  std::size_t i = text.size() > 0 && (text[0] == '+' || text[0] == '-') ? 1 : 0;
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
  value = static_cast<float>(decimal_value(text));  // a lone point stands for 0
  return true;
}

float number_after(std::string_view key, std::string_view line) {
  std::size_t at = find_text(line, key);
  if (at != std::string_view::npos) line.remove_prefix(at + 1);
  std::size_t start = 0;
  while (start < line.size() && !is_number_char(line[start])) ++start;

  // One pass over the run: its syntax, and its value where it has at most 15 significant
  // digits and 22 decimals (exact as a double; one division rounds correctly).
  bool sign_inside = false, negative = false;
  int digits = 0, points = 0, significant = 0, decimals = 0;
  std::uint64_t mantissa = 0;
  std::size_t end = start;
  for (; end < line.size(); ++end) {
    const char c = line[end];
    const unsigned digit = static_cast<unsigned char>(c) - '0';
    if (digit <= 9) {
      ++digits;
      if ((mantissa != 0 || digit != 0) && ++significant <= 15) mantissa = mantissa * 10 + digit;
      decimals += points;
    } else if (c == '.') {
      ++points;
    } else if (c == '-' || c == '+') {
      if (end != start) sign_inside = true;
      negative = c == '-';
    } else {
      break;
    }
  }
  if (end == start || sign_inside || points > 1 || digits + points == 0)
    stop_with_message(READ_ERROR);
  if (significant > 15 || decimals > 22) {
    float value = 0;
    parse_asc_number(line.substr(start, end - start), value);
    return value;
  }
  double value = static_cast<double>(mantissa);
  if (decimals > 0) value /= POWERS_OF_TEN[decimals];
  return static_cast<float>(negative ? -value : value);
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
  numbered_text vertex_line("Vertex ");
  for (int i = 0; i < vertex_count; ++i) {
    search(in, line, vertex_line(i));
    float_triple& v = mesh.mesh_vertices[static_cast<std::size_t>(i)];
    v[0] = number_after("X:", line);
    v[1] = number_after("Y:", line);
    v[2] = number_after("Z:", line);
  }
  console_line("Reading Facets");

  mesh.mesh_normals.assign(static_cast<std::size_t>(face_count), float_triple{});
  mesh.mesh_faces.assign(static_cast<std::size_t>(face_count), {});
  numbered_text face_line("Face ");
  for (int i = 0; i < face_count; ++i) {
    search(in, line, face_line(i));
    std::array<std::uint16_t, 4>& face = mesh.mesh_faces[static_cast<std::size_t>(i)];
    face[0] = index_after("A:", line, i, mesh.mesh_vertices.size());
    face[1] = index_after("B:", line, i, mesh.mesh_vertices.size());
    face[2] = index_after("C:", line, i, mesh.mesh_vertices.size());
    face[3] = face[2];
  }
}
