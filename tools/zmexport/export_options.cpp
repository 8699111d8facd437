#include "tools/zmexport/export_options.h"

#include "tools/output_names/output_names.h"

export_parse parse_export_options(const std::vector<std::string>& args, export_options& options,
                                  std::string& problem) {
  if (args.empty() || (args.size() == 1 && args[0] == "--help")) return export_parse::usage;
  options = export_options{};
  bool only_names = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (!only_names && a == "--") {
      only_names = true;
    } else if (!only_names && a == "-o") {
      if (i + 1 == args.size()) {
        problem = "-o needs the name of the OBJ file to write.";
        return export_parse::refused;
      }
      options.output_name = args[++i];
      options.output_given = true;
    } else if (!only_names && a.size() > 1 && a[0] == '-') {
      problem = "Unknown option " + a + ".";
      return export_parse::refused;
    } else if (options.input_name.empty()) {
      options.input_name = a;
    } else {
      problem = "Only one input file can be exported at a time.";
      return export_parse::refused;
    }
  }
  if (options.input_name.empty()) {
    problem = "No input file given.";
    return export_parse::refused;
  }
  if (options.output_name.empty())
    options.output_name = output_with_extension(options.input_name, ".obj");
  return export_parse::run;
}
