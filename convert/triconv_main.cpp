// TRICONV: the first Tri-mesh of an ASCII scene file into a ZM object file.

#include "common/runtime_error.h"
#include "common/version.h"
#include "convert/asc_reader.h"
#include "convert/front_end.h"
#include "format/mesh.h"

int main(int argc, char** argv) {
  start_program();
  answer_version("TRICONV", argc, argv);
  converter_names names =
      parse_arguments(std::vector<std::string>(argv + 1, argv + argc), TRICONV_PROGRAM);
  input_file input = open_converter_input(names, TRICONV_PROGRAM);

  converter_mesh mesh;
  text_reader in(input, text_reader::DEFAULT_BUFFER, error_site{0x0005, 0x0010});
  read_mesh(in, mesh);
  compute_face_normals(mesh);
  warn_about_mesh(mesh, TRICONV_PROGRAM, input.path());
  input.close();

  write_object_file(mesh, names.output_name, names.output_typed);
  end_program(0);
}
