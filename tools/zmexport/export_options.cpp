/*
 * Turns the arguments of zmexport into settled input and output names. The order matters:
 * tool_setup runs before the options are added, and the names are worked out once tool_parse has
 * filled them.
 */
#include "tools/zmexport/export_options.h"

#include "common/names.h"
#include "tools/command_line/command_line.h"
#include "tools/output_names/output_names.h"

namespace zm::tools::zmexport {

using namespace zm::common;
using namespace zm::tools::command_line;
using namespace zm::tools::output_names;

void parse_export_options(int argc, char** argv, export_options& options) {
  options = export_options{};
  CLI::App app{"Writes a ZM object as Wavefront OBJ with its face normals.", "zmexport"};
  tool_setup(app);
  tool_add_output(app, options.output_name,
                  "the OBJ file to write, - for standard output (default: INPUT.obj)");
  std::string typed;
  app.add_option("INPUT", typed, "the ZM object (.ZM is added where the name has no extension)")
      ->required();
  tool_parse(app, argc, argv);

  options.input_name = resolve_for_reading(zm_input_name(typed), typed);
  // Must be noted before the default is filled in, after which the two cases look alike.
  options.output_given = !options.output_name.empty();
  // Built from the name as typed, so "models/torus" gives "models/torus.obj", not upper case.
  if (!options.output_given) options.output_name = output_with_extension(typed, ".obj");
}

}  // namespace zm::tools::zmexport
