#include "tools/zmimport/import_options.h"

#include <cmath>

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
      double value = 0;
      return CLI::detail::lexical_cast(text, value) && std::isfinite(value) && value > 0
                 ? std::string()
                 : "takes a number above 0, not " + text;
    },
    "");

}  // namespace

void parse_import_options(int argc, char** argv, import_options& options) {
  options = import_options{};
  bool keep_origin = false;
  CLI::Option* scale = nullptr;
  bool scale_given = false;
  tool_parse_options(
      argc, argv,
      "Converts a model (OBJ, STL, PLY, glTF and the other formats the asset importer "
      "reads) into a three-index ZM object.",
      "zmimport",
      [&](CLI::App& app) {
        CLI::Option* fit =
            app.add_option(
                   "--fit", options.scale.fit_to,
                   "scale so that the largest coordinate becomes N (default 1000, 0 keeps units)")
                ->type_name("N")
                ->check(tool_whole_number(0, 32767));
        scale = app.add_option("--scale", options.scale.factor,
                               "multiply every coordinate by S instead")
                    ->type_name("S")
                    ->check(ABOVE_ZERO);
        fit->excludes(scale);
        app.add_flag("--keep-origin", keep_origin,
                     "keep the model where it is (by default its box is centred on the origin)");
        app.add_option("--faces", options.max_faces,
                       "simplify to at most N faces (default and most "
                       "32767)")
            ->type_name("N")
            ->check(tool_whole_number(1, MAX_FACES));
        tool_add_output(app, options.output_typed,
                        "the ZM file to write (default: the model's name with the extension .ZM)");
        app.add_option("INPUT", options.input_name, "the model to import")->required();
      },
      [&] { scale_given = scale->count() != 0; });

  options.scale.fit = !scale_given;
  options.scale.centre = !keep_origin;
  if (tool_to_stdout(options.output_typed))
    tool_fail("-", "a ZM object is written to a file only: give -o FILE");
  if (options.output_typed.empty()) {
    // Like the converters' derived names: upper case, beside the input.
    options.output_typed = output_with_extension(options.input_name, ".ZM");
    options.output_name = upper_string(options.output_typed);
  } else {
    options.output_name = options.output_typed;
  }
}

}  // namespace zm::tools::zmimport
