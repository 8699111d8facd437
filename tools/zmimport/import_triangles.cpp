#include "tools/zmimport/import_triangles.h"

#include <cmath>
#include <cstdio>
#include <optional>

#include "common/console.h"
#include "common/shown_name.h"
#include "tools/command_line/tool_fail.h"
#include "tools/zmimport/rounding_check.h"
#include "tools/zmimport/simplify_mesh.h"
#include "tools/zmimport/vertex_merge.h"
#include "tools/zmimport/weld_mesh.h"

namespace zm::tools::zmimport {

using namespace zm::common;
using namespace zm::format;
using namespace zm::tools::command_line;

namespace {

// The importer's reasons may span lines and hold other control characters; the refusal is
// one line, its runs of blanks one blank.
std::string one_line(std::string text) {
  for (char& c : text)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
  std::string out;
  for (char c : text)
    if (c != ' ' || (!out.empty() && out.back() != ' ')) out += c;
  while (!out.empty() && (out.back() == ' ' || out.back() == '.')) out.pop_back();
  return out;
}

std::string plural(std::size_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

// A list of up to three parts: "a", "a and b", "a, b and c".
std::string joined_list(const std::vector<std::string>& parts) {
  std::string out;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) out += i + 1 == parts.size() ? " and " : ", ";
    out += parts[i];
  }
  return out;
}

// A coordinate that the ZM file cannot hold is refused, here before the model is joined and
// simplified. The exact joins leave every position used, each first in turn, so the first
// position out of range is the first corner's.
void refuse_out_of_range(const std::string& name, const triangle_mesh& mesh) {
  for (const position& p : mesh.positions) {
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

struct import_run {
  const import_options& options;
  progress_row& progress;
  bool quiet;  // no report lines, for a program that shows the object
};

void report(import_run& run, const std::string& line) {
  if (run.quiet) return;
  clear_progress(run.progress);
  console_line(line);
}

// What the file held that a ZM object cannot: said in one line, and a header's face count
// that the importer fell short of, as a warning.
void report_notes(import_run& run, const scene_notes& notes) {
  std::vector<std::string> left_out;
  if (notes.vertex_colours || notes.face_colours)
    left_out.push_back(notes.vertex_colours && notes.face_colours ? "the vertex and face colours"
                       : notes.vertex_colours                     ? "the vertex colours"
                                                                  : "the face colours");
  if (notes.materials > 0) left_out.push_back(plural(notes.materials, "material", "materials"));
  if (notes.textures > 0) left_out.push_back(plural(notes.textures, "texture", "textures"));
  if (!left_out.empty())
    report(run, "Left out " + joined_list(left_out) + ": a ZM object holds the shape only");
  if (notes.declared_faces && *notes.declared_faces > notes.faces_read) {
    clear_progress(run.progress);
    console_warning("zmimport: " + shown_name(run.options.input_name) + ": the header declares " +
                    plural(*notes.declared_faces, "face", "faces") + ", but only " +
                    std::to_string(notes.faces_read) + " could be read");
  }
}

void report_dropped(import_run& run, const dropped_faces& dropped) {
  if (dropped.repeating > 0)
    report(run, "Dropped " + plural(dropped.repeating, "face that repeats", "faces that repeat") +
                    " a vertex");
  if (dropped.collinear > 0)
    report(run, "Dropped " +
                    plural(dropped.collinear, "face whose corners lie", "faces whose corners lie") +
                    " on one line");
  if (dropped.duplicate > 0)
    report(run, "Dropped " + plural(dropped.duplicate, "duplicate face", "duplicate faces"));
}

// What keeping the rounded corners apart left: the corners on the points of others and the
// faces that lie flat.
struct kept_apart {
  std::size_t corners = 0;
  std::size_t flat = 0;
};

// Rounding that opens, crowds or turns the surface, or flattens faces, is said with the fit at
// which it would not; and where the corners were kept apart instead, what that left.
void warn_of_rounding(import_run& run, const rounding_effect& effect, const triangle_mesh& joined,
                      int fit_now, std::optional<kept_apart> kept) {
  std::vector<std::string> harm;
  const surface_counts &was = effect.as_read, &is = effect.rounded;
  if (is.boundary_edges > was.boundary_edges)
    harm.push_back(plural(is.boundary_edges - was.boundary_edges, "more edge", "more edges") +
                   " on one face only");
  if (is.crowded_edges > was.crowded_edges)
    harm.push_back(plural(is.crowded_edges - was.crowded_edges, "more edge", "more edges") +
                   " on three or more faces");
  if (is.same_way_edges > was.same_way_edges)
    harm.push_back(plural(is.same_way_edges - was.same_way_edges, "more edge", "more edges") +
                   " run the same way by two faces");
  show_progress(run.progress, "Looking for a scale that keeps the surface");
  std::optional<int> fit = fit_keeping_surface(joined, run.options.scale, fit_now);
  clear_progress(run.progress);
  std::string line =
      "zmimport: " + shown_name(run.options.input_name) + ": rounding to whole units ";
  if (kept) {
    std::vector<std::string> left;
    if (kept->corners > 0)
      left.push_back("puts " + plural(kept->corners, "corner on the point of another",
                                      "corners on the points of others"));
    if (kept->flat > 0) left.push_back("leaves " + plural(kept->flat, "face", "faces") + " flat");
    line += joined_list(left);
    line += harm.empty() ? ", kept as read"
                         : "; joined and dropped, they would leave " + joined_list(harm) +
                               ", so they are kept as read";
    if (kept->flat > 0) line += " (a flat face is drawn as nothing)";
    line += fit ? "; at --fit " + std::to_string(*fit) + " joining would leave the surface as read"
                : "";
  } else {
    if (effect.flattened > 0)
      harm.push_back(plural(effect.flattened, "face", "faces") + " flat on a line");
    line += "leaves " + joined_list(harm);
    line += fit ? "; at --fit " + std::to_string(*fit) + " it would not" : "";
  }
  console_warning(line + (fit ? "" : "; no scale within the file's range avoids it"));
}

// The vertex that makes show stand back far enough to see the whole model at every angle,
// where a ZM file can hold it.
void add_distance_vertex(import_run& run, triangle_mesh& mesh) {
  const distance_vertex distance = distance_vertex_for(mesh);
  if (!distance.needed) return;
  const std::string radius = std::to_string(distance.radius);
  if (distance.radius > 32767) {
    report(run, "Added no vertex for show's distance: the model's outer radius " + radius +
                    " is beyond the 32767 of a ZM file");
    return;
  }
  mesh.positions.push_back({float(distance.radius), 0, 0});
  report(run, "Added a vertex used by no face at (" + radius +
                  ", 0, 0), so that show stands back far enough to see the whole model");
}

}  // namespace

void refuse_import(const std::string& name, const std::string& reason) {
  tool_fail(name, one_line(reason));
}

converter_mesh import_triangles(const import_options& options, triangle_mesh mesh,
                                const scene_notes& notes, progress_row& progress, bool quiet) {
  const std::string& name = options.input_name;
  import_run run{options, progress, quiet};
  std::string problem;
  std::size_t faces_read = mesh.triangles.size();
  if (faces_read == 0) {
    clear_progress(run.progress);
    refuse_import(name, notes.faces_read > 0 ? "the file holds only points and lines, no surface"
                                             : "the model has no triangles");
  }
  show_progress(run.progress, "Joining " + plural(faces_read, "face", "faces"));
  // Corners at exactly one place first, so that the faces they collapse take no part in the
  // box that is centred and fitted; then, once placed, the corners that round to one point.
  merge_equal_positions(mesh);
  std::size_t exact_repeats = drop_repeating_triangles(mesh);
  if (exact_repeats > 0) compact_positions(mesh);  // else every position is used, in order
  std::size_t vertices_read = mesh.positions.size();
  report(run, "Read " + plural(faces_read, "face", "faces") + " and " +
                  plural(vertices_read, "vertex", "vertices") + " from " + name);
  report_notes(run, notes);
  if (mesh.triangles.empty()) refuse_import(name, "every face repeats a vertex");
  const triangle_mesh joined = mesh;
  const bool on_a_line = every_triangle_on_a_line(mesh);  // then no scale gives a face its shape
  if (!scale_mesh(mesh, options.scale, problem)) refuse_import(name, problem);
  refuse_out_of_range(name, mesh);
  const int fit_now = static_cast<int>(std::lround(largest_coordinate(mesh)));
  auto [welded, rounding] = round_and_weld(mesh, joined, options.scale);
  // Where joining would harm the surface, the corners stay apart if that keeps it as read.
  std::optional<kept_apart> apart_kept;
  if (rounding.harmful()) {
    triangle_mesh apart = joined;
    scale_mesh(apart, options.scale, problem);
    kept_corners kept = round_keeping_corners_apart(apart);
    if (kept.flat < apart.triangles.size() && !count_surface(apart).worse_than(rounding.as_read)) {
      mesh = std::move(apart);
      apart_kept = kept_apart{welded.joined, kept.flat};
      welded = {};
      welded.dropped.duplicate = kept.duplicate;
    }
  }
  if (welded.joined > 0)
    report(run, "Joined " + plural(welded.joined, "vertex that rounds", "vertices that round") +
                    " to the point of another");
  dropped_faces dropped = welded.dropped;
  dropped.repeating += exact_repeats;
  report_dropped(run, dropped);
  if (rounding.harmful() && !mesh.triangles.empty())
    warn_of_rounding(run, rounding, joined, fit_now, apart_kept);
  if (mesh.triangles.empty()) {
    clear_progress(run.progress);
    refuse_import(name,
                  on_a_line
                      ? "every face's corners lie on one line"
                      : "no face keeps its shape in whole units; --fit or --scale makes it larger");
  }

  // Room for the distance vertex, added last.
  const std::size_t max_vertices = MAX_VERTICES - (options.distance_vertex ? 1 : 0);
  if (mesh.triangles.size() > options.max_faces || mesh.positions.size() > max_vertices)
    show_progress(run.progress, "Simplifying " + plural(mesh.triangles.size(), "face", "faces"));
  simplify_result simplified = simplify_mesh(mesh, options.max_faces, max_vertices);
  if (mesh.triangles.empty()) {
    clear_progress(run.progress);
    refuse_import(name, "it cannot be simplified to " + plural(options.max_faces, "face", "faces"));
  }
  std::string kept = "Kept " + std::to_string(mesh.triangles.size()) + " of " +
                     plural(faces_read, "face", "faces") + " and " +
                     plural(mesh.positions.size(), "vertex", "vertices");
  if (simplified.simplified) {
    char error[64];
    std::snprintf(error, sizeof error, " (simplified%s, shape error %.2f %%",
                  simplified.sloppy ? " by clustering" : "", simplified.error * 100.0);
    kept += error;
    if (simplified.dropped.total() > 0)
      kept += "; dropped " +
              plural(simplified.dropped.total(), "flat or doubled face", "flat or doubled faces");
    kept += ")";
  }
  report(run, kept);
  if (std::string lost = surface_warning(shown_name(name), simplified); !lost.empty()) {
    clear_progress(run.progress);
    console_warning("zmimport: " + lost);
  }
  if (options.distance_vertex) add_distance_vertex(run, mesh);

  // The normals come from the whole-unit corners, so each follows its face's stored winding.
  converter_mesh out = to_converter_mesh(mesh);
  compute_face_normals(out, degenerate_faces::quiet);
  return out;
}

}  // namespace zm::tools::zmimport
