// A tiny program for the tests: ends in the way its first argument names.
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "common/console.h"
#include "common/runtime_error.h"

using namespace zm::common;

int main(int argc, char** argv) {
  start_program();
  std::string what = argc > 1 ? argv[1] : "";
  if (what == "runtime") runtime_error(std::atoi(argv[2]), error_site{0x1A2B, 0x00C4});
  if (what == "message") stop_with_message("Counld not open DXF file.");
  if (what == "memory") {
    std::vector<char> huge;
    huge.reserve(static_cast<std::size_t>(1) << 62);
  }
  if (what == "bad-alloc") throw std::bad_alloc();
  if (what == "row") {  // a row left unfinished at the end of the run
    console_line("Reading Verticies");
    console_write("/");
    console_move_to_column(1);
    console_write("|    1/2 Sorted");
    return 0;
  }
  if (what == "row-then-error") {
    console_write("[..");
    runtime_error(100, error_site{0x0002, 0x0010});
  }
  return 0;
}
