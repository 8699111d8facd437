// zmexport: writes a ZM object file as Wavefront OBJ.
#include "common/runtime_error.h"
#include "tools/command_line/command_line.h"
#include "tools/zmexport/export_object.h"
#include "tools/zmexport/export_options.h"

using namespace zm::common;
using namespace zm::tools::command_line;
using namespace zm::tools::zmexport;

int main(int argc, char** argv) {
  start_program();
  export_options options;
  parse_export_options(argc, argv, options);
  // Has to happen before export_object, whose warning and report would otherwise mix with the OBJ
  // text on standard output.
  if (tool_to_stdout(options.output_name)) tool_report_on_stderr();
  export_object(options);
  end_program(0);
}
