#include "tools/zmimport/import_model.h"

#include <cstdio>

#include "common/console.h"
#include "common/names.h"
#include "format/mesh.h"
#include "tools/command_line/command_line.h"
#include "tools/output_names/output_names.h"
#include "tools/zmimport/scene_reader.h"
#include "tools/zmimport/simplify_mesh.h"
#include "tools/zmimport/vertex_merge.h"

namespace {

// The importer's reasons may span lines; the refusal is one.
std::string one_line(std::string text) {
  for (char& c : text)
    if (c == '\n' || c == '\r') c = ' ';
  while (!text.empty() && (text.back() == ' ' || text.back() == '.')) text.pop_back();
  return text;
}

[[noreturn]] void refuse(const std::string& name, const std::string& reason) {
  tool_fail(name, one_line(reason));
}

std::string plural(std::size_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

// A coordinate that the ZM file cannot hold is refused, here before the model is joined and
// simplified.
void refuse_out_of_range(const std::string& name, const triangle_mesh& mesh) {
  for (const triangle& t : mesh.triangles) {
    for (std::uint32_t i : t) {
      const position& p = mesh.positions[i];
      std::int16_t ignored;
      if (round_to_int16(p[0], ignored) && round_to_int16(p[1], ignored) &&
          round_to_int16(p[2], ignored))
        continue;
      char line[200];
      std::snprintf(line, sizeof line,
                    "the scaled model reaches (%.9g, %.9g, %.9g), outside the range -32768 to "
                    "32767 of a ZM file; --fit scales it to fit",
                    double(p[0]), double(p[1]), double(p[2]));
      tool_fail(name, line);
    }
  }
}

converter_mesh to_converter_mesh(const triangle_mesh& mesh) {
  converter_mesh out;
  out.corners_per_face = 3;
  out.mesh_vertices.assign(mesh.positions.begin(), mesh.positions.end());
  out.mesh_faces.reserve(mesh.triangles.size());
  for (const triangle& t : mesh.triangles) {
    auto a = static_cast<std::uint16_t>(t[0]), b = static_cast<std::uint16_t>(t[1]),
         c = static_cast<std::uint16_t>(t[2]);
    out.mesh_faces.push_back({a, b, c, c});
  }
  return out;
}

}  // namespace

void import_model(const import_options& options) {
  const std::string& name = options.input_name;
  if (output_is_input(options.output_name, name, options.output_typed))
    tool_fail(options.output_name, "would replace the input");
  triangle_mesh mesh;
  std::string problem;
  if (!read_scene(resolve_for_reading(name, name), mesh, problem)) refuse(name, problem);
  std::size_t faces_read = mesh.triangles.size();
  if (faces_read == 0) refuse(name, "the model has no triangles");
  if (!scale_mesh(mesh, options.scale, problem)) refuse(name, problem);
  refuse_out_of_range(name, mesh);

  merge_equal_positions(mesh);
  std::size_t dropped = drop_repeating_triangles(mesh);
  compact_positions(mesh);
  console_line("Read " + plural(faces_read, "face", "faces") + " and " +
               plural(mesh.positions.size(), "vertex", "vertices") + " from " + name);
  if (dropped > 0)
    console_line("Dropped " + plural(dropped, "face that repeats", "faces that repeat") +
                 " a vertex");
  if (mesh.triangles.empty()) refuse(name, "every face repeats a vertex");

  simplify_result simplified = simplify_mesh(mesh, options.max_faces, MAX_VERTICES);
  if (mesh.triangles.empty())
    refuse(name, "it cannot be simplified to " + plural(options.max_faces, "face", "faces"));
  std::string kept = "Kept " + std::to_string(mesh.triangles.size()) + " of " +
                     plural(faces_read, "face", "faces") + " and " +
                     plural(mesh.positions.size(), "vertex", "vertices");
  if (simplified.simplified) {
    char error[64];
    std::snprintf(error, sizeof error, " (simplified%s, shape error %.2f %%)",
                  simplified.sloppy ? " by clustering" : "", simplified.error * 100.0);
    kept += error;
  }
  console_line(kept);

  converter_mesh out = to_converter_mesh(mesh);
  compute_face_normals(out);
  tool_failures_name(options.output_name);
  write_object_file(out, options.output_name, options.output_typed);
  console_line("Wrote " + options.output_name);
}
