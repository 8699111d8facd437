// zmimport: converts a model in any format the asset importer reads into a ZM object file.
#include <string>
#include <vector>

#include "common/console.h"
#include "common/runtime_error.h"
#include "tools/zmimport/import_model.h"
#include "tools/zmimport/import_options.h"

int main(int argc, char** argv) {
  start_program();
  std::vector<std::string> args(argv + 1, argv + argc);
  import_options options;
  std::string problem;
  switch (parse_import_options(args, options, problem)) {
    case import_parse::usage:
      for (std::string_view line : IMPORT_USAGE) console_line(line);
      end_program(0);
    case import_parse::refused: stop_with_message(problem);
    case import_parse::run: break;
  }
  import_model(options);
  end_program(0);
}
