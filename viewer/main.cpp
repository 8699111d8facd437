// show: spins a ZM object in a window until Escape, then reports the frame rate; with --open
// any model the importer reads, made into its object as zmimport would.
#include "tools/zmimport/model_object.h"
#include "viewer/show_program.h"

using namespace zm::viewer;

int main(int argc, char** argv) {
  return run_show(argc, argv,
                  {zm::tools::zmimport::object_made_of, zm::tools::zmimport::hold_object_of_model});
}
