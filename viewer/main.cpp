// show: spins a ZM object in a window until Escape, then reports the frame rate.
#include "viewer/show_program.h"

using namespace zm::viewer;

int main(int argc, char** argv) { return run_show(argc, argv); }
