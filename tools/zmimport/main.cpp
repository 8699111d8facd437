// zmimport: converts a model in any format the asset importer reads into a ZM object file.
#include "common/runtime_error.h"
#include "tools/command_line/command_line.h"
#include "tools/zmimport/import_model.h"
#include "tools/zmimport/import_options.h"

using namespace zm::common;
using namespace zm::tools::command_line;
using namespace zm::tools::zmimport;

int main(int argc, char** argv) {
  start_program();
  import_options options;
  parse_import_options(argc, argv, options);
  tool_working_on(options.input_name);
  import_model(options);
  end_program(0);
}
