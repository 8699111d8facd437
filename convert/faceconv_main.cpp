// FACECONV: the 3DFACE entities of a DXF drawing into a ZM object file.

#include "common/console.h"
#include "common/runtime_error.h"
#include "common/version.h"
#include "convert/dxf_reader.h"
#include "convert/front_end.h"
#include "format/mesh.h"

int main(int argc, char** argv) {
  start_program();
  answer_version("FACECONV", argc, argv);
  converter_names names =
      parse_arguments(std::vector<std::string>(argv + 1, argv + argc), FACECONV_PROGRAM);
  input_file input = open_converter_input(names, FACECONV_PROGRAM);

  converter_mesh mesh;
  mesh.corners_per_face = 4;
  mesh.mesh_vertices.reserve(DXF_TABLE_SIZE);
  mesh.mesh_faces.reserve(DXF_TABLE_SIZE);
  mesh.mesh_normals.reserve(DXF_TABLE_SIZE);

  console_line("");
  console_line("Reading Verticies");
  text_reader in(input, DXF_BUFFER_SIZE, error_site{0x0004, 0x0010});
  console_set_throttle(true);
  read_drawing(in, mesh, input.path());
  console_set_throttle(false);
  console_move_to_column(1);
  console_line("Calculating Normals");
  compute_face_normals(mesh);
  warn_about_mesh(mesh, FACECONV_PROGRAM, input.path());
  input.close();

  console_line("Writing ZM file");
  write_object_file(mesh, names.output_name, names.output_typed);
  end_program(0);
}
