/*
 * Carries one import from the input's name to the written object. import_model first makes the
 * refusals that need only the names, so that they cost no reading; import_object then sets the
 * memory budget, reads the scene and hands the mesh on to import_triangles. One progress row is
 * passed through all the steps and cleared before a warning, a refusal or the closing line is
 * printed.
 */
#include "tools/zmimport/import_model.h"

#include <string>

#include "common/console.h"
#include "common/names.h"
#include "format/mesh.h"
#include "tools/command_line/command_line.h"
#include "tools/command_line/progress_row.h"
#include "tools/output_names/output_names.h"
#include "tools/zmimport/import_triangles.h"
#include "tools/zmimport/memory_budget.h"
#include "tools/zmimport/scene_reader.h"

namespace zm::tools::zmimport {

using namespace zm::common;
using namespace zm::format;
using namespace zm::tools::command_line;
using namespace zm::tools::output_names;

namespace {

// The budget for the input at path; memory that runs out anywhere in the run from here on is
// said for the input, with the budget.
void bound_import_memory(const std::string& name, const std::string& path) {
  std::string reason = "Cannot allocate memory";
  // Without a budget the plain reason stands. The shift gives whole MB, rounded down: 1610612736
  // bytes read as 1536 MB.
  if (auto budget = limit_import_memory(path))
    reason = "a file of " + std::to_string(budget->input_bytes) + " bytes may take " +
             std::to_string(budget->limit_bytes >> 20) + " MB to import";
  tool_memory_failure(name, reason);
}

// What the two callbacks below get back through their void pointer. It holds references only, so
// it serves no longer than the import_object call that makes it.
struct reading_run {
  const import_options& options;
  progress_row& progress;
};

void show_reading(float fraction, void* context) {
  auto& run = *static_cast<reading_run*>(context);
  // The cast cuts the fraction off, so 0.999 shows as 99 % and 100 % appears only at 1.
  show_progress(run.progress, "Reading " + run.options.input_name + ": " +
                                  std::to_string(int(fraction * 100)) + " %");
}

// A line of the importer's own, marked as such.
void show_importer_line(const std::string& line, void* context) {
  clear_progress(static_cast<reading_run*>(context)->progress);
  console_warning("importer: " + line);
}

}  // namespace

converter_mesh import_object(const import_options& options, progress_row& progress, bool quiet) {
  const std::string& name = options.input_name;
  reading_run run{options, progress};
  triangle_mesh mesh;
  scene_notes notes;
  std::string problem;
  std::string path = resolve_for_reading(name, name);
  // Must come before read_scene, so that the reading itself runs within the budget.
  bound_import_memory(name, path);
  if (!read_scene(path, mesh, notes, problem, show_reading, &run,
                  options.verbose ? show_importer_line : nullptr)) {
    clear_progress(progress);
    refuse_import(name, problem);
  }
  return import_triangles(options, std::move(mesh), notes, progress, quiet);
}

void import_model(const import_options& options) {
  if (output_is_input(options.output_name, options.input_name, options.output_typed))
    tool_fail(options.output_name, "would replace the input");
  if (std::string problem = output_kind_problem(options.output_typed, ".zm", "a ZM object");
      !problem.empty())
    tool_fail(options.output_typed, problem);
  progress_row progress = start_progress_row(console_is_terminal());
  const converter_mesh object = import_object(options, progress, false);
  show_progress(progress, "Writing " + options.output_name);
  tool_failures_name(options.output_name);
  write_object_file(object, options.output_name, options.output_typed);
  clear_progress(progress);
  console_line("Wrote " + resolve_for_reading(options.output_name, options.output_typed));
}

}  // namespace zm::tools::zmimport
