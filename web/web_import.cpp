// The page's zmimport: its road on triangles in memory, its failure line, and no meshoptimizer
// (the page's module is built without it; a model that would need it is refused in one line).

#include "web/web_import.h"

#include "common/console.h"
#include "common/runtime_error.h"
#include "common/shown_name.h"
#include "common/text.h"
#include "format/mesh.h"
#include "tools/command_line/progress_row.h"
#include "tools/command_line/tool_fail.h"
#include "tools/output_names/output_names.h"
#include "tools/zmimport/import_triangles.h"
#include "tools/zmimport/reduce_mesh.h"

namespace zm::web {

using namespace zm::common;
using namespace zm::format;
using namespace zm::tools::command_line;
using namespace zm::tools::output_names;
using namespace zm::tools::zmimport;

namespace {

// Keeps the typed name of the model being imported where reduce_to_limits can reach it, since that
// function's parameters carry no file name for its failure line.
std::string& importing() {
  static std::string name;
  return name;
}

}  // namespace

imported_names web_import(const std::string& typed, const std::vector<float>& positions,
                          const std::vector<std::uint32_t>& indices, const model_notes& found) {
  // Set before any step that can fail, so a failure raised in reduce_to_limits names this model
  // and not an empty string or the previous one.
  importing() = typed;
  import_options options;
  options.input_name = typed;
  options.output_typed = output_with_extension(typed, ".ZM");
  // The object is stored and reported under the upper-cased name, while output_typed keeps the
  // letters as typed; the caller gets both.
  options.output_name = upper_string(options.output_typed);
  triangle_mesh mesh;
  // The division rounds down, so the loop never reads past the array: 8 floats give 2 positions
  // and the last 2 floats are ignored. The triangles below are sized the same way.
  mesh.positions.resize(positions.size() / 3);
  for (std::size_t i = 0; i < mesh.positions.size(); ++i)
    mesh.positions[i] = {positions[3 * i], positions[3 * i + 1], positions[3 * i + 2]};
  mesh.triangles.resize(indices.size() / 3);
  for (std::size_t t = 0; t < mesh.triangles.size(); ++t) {
    mesh.triangles[t] = {indices[3 * t], indices[3 * t + 1], indices[3 * t + 2]};
    // Indices count from 0, so with 4 positions 3 passes and 4 is refused.
    for (std::uint32_t v : mesh.triangles[t])
      if (v >= mesh.positions.size()) refuse_import(typed, "a face names a vertex the file lacks");
  }
  scene_notes notes;
  // Counted here because the mesh is moved away in the call to import_triangles.
  notes.faces_read = mesh.triangles.size();
  notes.vertex_colours = found.vertex_colours;
  notes.materials = found.materials;
  notes.textures = found.textures;
  progress_row progress = start_progress_row(false);
  const converter_mesh object = import_triangles(options, std::move(mesh), notes, progress, false);
  write_object_file(object, options.output_name, options.output_typed);
  console_line("Wrote " + options.output_name);  // as written: the page has no other file
  return {options.output_name, options.output_typed};
}

}  // namespace zm::web

namespace zm::tools::command_line {

using namespace zm::common;

// Ends the run with status 1 after one line on the console, so callers need no path for going on.
void tool_fail(std::string_view file, std::string_view reason) {
  console_finish();
  console_warning("zmimport: " + shown_name(file) + ": " + std::string(reason));
  end_program(1);
}

}  // namespace zm::tools::command_line

namespace zm::tools::zmimport {

using namespace zm::tools::command_line;

// Has no mesh to give back: it puts both limits into the failure line and leaves through
// tool_fail, which is why no return follows.
triangle_mesh reduce_to_limits(const triangle_mesh&, std::size_t max_faces,
                               std::size_t max_vertices, simplify_result&) {
  tool_fail(zm::web::importing(),
            "the collapses that keep its surface stop short of " + std::to_string(max_faces) +
                " faces and " + std::to_string(max_vertices) +
                " vertices, and the page is built without the simplifier that goes on from "
                "there (meshoptimizer's): zmimport imports it");
}

}  // namespace zm::tools::zmimport
