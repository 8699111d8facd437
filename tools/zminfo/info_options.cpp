#include "tools/zminfo/info_options.h"

info_parse parse_info_options(const std::vector<std::string>& args, info_options& options,
                              std::string& problem) {
  if (args.empty() || (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")))
    return info_parse::usage;
  options = info_options{};
  bool only_names = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (only_names || a.size() < 2 || a[0] != '-') {
      options.input_names.push_back(a);
    } else if (a == "--") {
      only_names = true;
    } else if (a == "--json") {
      options.json = true;
    } else if (a.rfind("--output=", 0) == 0) {
      options.output_name = a.substr(9);
    } else if (a == "-o" || a == "--output") {
      if (i + 1 == args.size()) {
        problem = a + " needs the name of the file to write.";
        return info_parse::refused;
      }
      options.output_name = args[++i];
    } else {
      problem = "Unknown option " + a + ".";
      return info_parse::refused;
    }
  }
  if (options.input_names.empty()) {
    problem = "No input file given.";
    return info_parse::refused;
  }
  return info_parse::run;
}
