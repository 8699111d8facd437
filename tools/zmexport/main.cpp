// zmexport: writes a ZM object file as Wavefront OBJ.
#include <string>
#include <vector>

#include "common/console.h"
#include "common/runtime_error.h"
#include "tools/zmexport/export_object.h"
#include "tools/zmexport/export_options.h"

int main(int argc, char** argv) {
  start_program();
  std::vector<std::string> args(argv + 1, argv + argc);
  export_options options;
  std::string problem;
  switch (parse_export_options(args, options, problem)) {
    case export_parse::usage: console_line(EXPORT_USAGE); end_program(0);
    case export_parse::refused: stop_with_message(problem);
    case export_parse::run: break;
  }
  export_object(options);
  end_program(0);
}
