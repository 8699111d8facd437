/*
 * Turns the command line into a complete import_options. Parsing writes plain values straight into
 * options, while flags and the presence of --fit and --scale go to locals that are combined
 * afterwards. The names come last and in order: the input's is settled first, because a default
 * output name is derived from it.
 */
#include "tools/zmimport/import_options.h"

#include <array>
#include <cmath>
#include <string_view>
#include <vector>

#include "common/files.h"
#include "common/names.h"
#include "common/shown_name.h"
#include "common/text.h"
#include "tools/command_line/command_line.h"
#include "tools/output_names/output_names.h"

namespace zm::tools::zmimport {

using namespace zm::common;
using namespace zm::tools::command_line;
using namespace zm::tools::output_names;

namespace {

// A finite number above 0, for --scale.
const CLI::Validator ABOVE_ZERO(
    [](std::string& text) {
      // The finite test is needed because an infinite value would pass as above 0. To CLI11 an
      // empty string means the text is accepted, and any other is the error shown.
      double value = 0;
      return CLI::detail::lexical_cast(text, value) && std::isfinite(value) && value > 0
                 ? std::string()
                 : "takes a number above 0, not " + text;
    },
    "");

// The extensions of models a name without one is looked for under.
constexpr std::array<std::string_view, 11> MODEL_EXTENSIONS = {
    ".obj", ".stl", ".ply", ".off", ".gltf", ".glb", ".dxf", ".asc", ".3ds", ".fbx", ".dae"};

// Tests by opening, so a file that is there but cannot be read counts as missing.
bool can_open(const std::string& name, std::string_view typed) {
  int error = 0;
  return open_input(name, error, typed).is_open();
}

// A name whose last component has no dot and that names no file is the one model file of that
// stem there ("models/cube" is models/cube.obj); several are listed in the refusal.
std::string model_for_stem(const std::string& typed) {
  // The search for a dot starts after the last slash, so "models.v2/cube" is still a bare stem.
  // With a dot in the last component, or a file of exactly that name, the name is kept as typed.
  const std::size_t slash = typed.rfind('/');
  if (typed.find('.', slash == std::string::npos ? 0 : slash + 1) != std::string::npos ||
      can_open(typed, typed))
    return typed;
  std::vector<std::string> found;
  for (std::string_view extension : MODEL_EXTENSIONS) {
    const std::string name = typed + std::string(extension);
    if (can_open(name, name)) found.push_back(resolve_for_reading(name, name));
  }
  if (found.size() == 1) return found[0];
  // Nothing matched: the name goes back unchanged, so that a later failure to read it names what
  // was typed.
  if (found.empty()) return typed;
  std::string list;
  for (const std::string& name : found) list += (list.empty() ? "" : ", ") + shown_name(name);
  tool_fail(typed, "no such file, but models of that name: " + list + "; name one");
}

}  // namespace

void parse_import_options(int argc, char** argv, import_options& options) {
  // Starts from the defaults, so nothing a caller left in options survives.
  options = import_options{};
  bool keep_origin = false;
  bool no_distance_vertex = false;
  // These pointers are set while the options are declared and belong to the CLI::App, so the
  // second lambda copies what is needed into the bools and nothing uses them after parsing.
  CLI::Option* scale = nullptr;
  bool scale_given = false;
  CLI::Option* fit = nullptr;
  bool fit_given = false;
  tool_parse_options(
      argc, argv,
      "Converts a model (OBJ, STL, PLY, glTF and the other formats the asset importer "
      "reads) into a three-index ZM object.",
      "zmimport",
      [&](CLI::App& app) {
        fit = app.add_option("--fit", options.scale.fit_to,
                             "scale so that the largest coordinate becomes N (0 keeps units; by "
                             "default the farthest corner lies 5459 away)")
                  ->type_name("N")
                  ->check(tool_whole_number(0, 32767));
        scale = app.add_option("--scale", options.scale.factor,
                               "multiply every coordinate by S instead")
                    ->type_name("S")
                    ->check(ABOVE_ZERO);
        // With both given the parse fails, so at most one of scale_given and fit_given is true
        // below.
        fit->excludes(scale);
        app.add_flag("--keep-origin", keep_origin,
                     "keep the model where it is (by default its box is centred on the origin)");
        app.add_option("--faces", options.max_faces,
                       "simplify to at most N faces (default and most "
                       "32767)")
            ->type_name("N")
            ->check(tool_whole_number(std::size_t{1}, MAX_FACES));
        app.add_flag("--no-distance-vertex", no_distance_vertex,
                     "add no vertex of no face at the outer radius (by default one sets "
                     "show's distance)");
        app.add_flag("--verbose", options.verbose,
                     "pass the asset importer's own log on to standard error");
        tool_add_output(app, options.output_typed,
                        "the ZM file to write (default: the model's name with the extension .ZM)");
        app.add_option("INPUT", options.input_name, "the model to import")->required();
      },
      [&] {
        scale_given = scale->count() != 0;
        fit_given = fit->count() != 0;
      });

  options.input_name = model_for_stem(options.input_name);
  // The mode follows from which option was given, not from its value: "--fit 0" is fit mode with
  // 0, which keeps the units, while neither option means radius mode.
  options.scale.mode = scale_given ? scale_mode::factor
                       : fit_given ? scale_mode::fit
                                   : scale_mode::radius;
  options.scale.centre = !keep_origin;
  options.distance_vertex = !no_distance_vertex;
  // Tested before the name is used, as "-" would otherwise be taken for a file's name.
  if (tool_to_stdout(options.output_typed))
    tool_fail("-", "a ZM object is written to a file only: give -o FILE");
  // Only a derived name differs between the two fields: output_typed keeps it as derived and
  // output_name has it in upper case. A name given by the user is the same in both, its case
  // untouched.
  if (options.output_typed.empty()) {
    // Like the converters' derived names: upper case, beside the input.
    options.output_typed = output_with_extension(options.input_name, ".ZM");
    options.output_name = upper_string(options.output_typed);
  } else {
    options.output_name = options.output_typed;
  }
}

}  // namespace zm::tools::zmimport
