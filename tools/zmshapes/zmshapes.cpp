// zmshapes cube|sphere|torus FILE: writes one of the shapes as a ZM file.

#include <string_view>

#include "common/console.h"
#include "common/files.h"
#include "common/runtime_error.h"
#include "tools/zmshapes/shape_objects.h"

// Checks the arguments, builds the chosen shape in memory and writes it last, so a wrong shape
// name never reaches the file.
int main(int argc, char** argv) {
  start_program();
  const std::string_view usage = "Usage: zmshapes cube|sphere|torus FILE";
  if (argc == 2 && std::string_view(argv[1]) == "--help") {
    console_line(usage);
    return 0;
  }
  // Reading argv[1] and argv[2] below relies on stop_with_message not returning.
  if (argc != 3) stop_with_message(usage);
  const std::string_view kind = argv[1];
  zm_object object;
  if (kind == "cube")
    object = make_cube(50);
  else if (kind == "sphere")
    object = make_sphere(100, 40, 26);
  else if (kind == "torus")
    object = make_torus(70, 30, 150, 100);
  else
    stop_with_message(usage);
  // The file name is used as typed, with no extension added; a result other than 0 is reported as
  // a runtime error.
  const int error = write_file_atomically(argv[2], write_zm_object(object), argv[2]);
  if (error != 0) runtime_error(error, error_site{0x0010, 0x0020});
  return 0;
}
