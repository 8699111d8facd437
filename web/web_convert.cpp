// The converters' mains without their command line: FACECONV (convert/faceconv_main.cpp) and
// TRICONV (convert/triconv_main.cpp) step for step, on the page's files in memory, up to the
// written object. The programs' end (end_program(0)) is left out: the viewer goes on.

#include "web/web_convert.h"

#include "common/console.h"
#include "common/runtime_error.h"
#include "convert/asc_reader.h"
#include "convert/dxf_reader.h"
#include "format/mesh.h"
#include "web/web_files.h"

namespace {

void convert_dxf(input_file& input, const converter_names& names) {
  converter_mesh mesh;
  mesh.corners_per_face = 4;
  mesh.mesh_vertices.reserve(DXF_TABLE_SIZE);
  mesh.mesh_faces.reserve(DXF_TABLE_SIZE);
  mesh.mesh_normals.reserve(DXF_TABLE_SIZE);

  console_line("");
  console_line("Reading Verticies");
  text_reader in(input, DXF_BUFFER_SIZE, error_site{0x0004, 0x0010});
  console_set_throttle(true);
  read_drawing(in, mesh);
  console_set_throttle(false);
  console_move_to_column(1);
  console_line("Calculating Normals");
  compute_face_normals(mesh);
  input.close();

  console_line("Writing ZM file");
  write_object_file(mesh, names.output_name, names.output_typed);
}

void convert_asc(input_file& input, const converter_names& names) {
  converter_mesh mesh;
  text_reader in(input, text_reader::DEFAULT_BUFFER, error_site{0x0005, 0x0010});
  read_mesh(in, mesh);
  compute_face_normals(mesh);
  input.close();

  write_object_file(mesh, names.output_name, names.output_typed);
}

}  // namespace

converter_names web_convert(const converter_program& program, const std::string& typed,
                            std::vector<unsigned char> bytes) {
  console_line(program.banner);
  const converter_names names = derive_names({typed}, program.input_extension);
  web_files_put(names.input_name, std::move(bytes));
  input_file input = open_converter_input(names, program);
  if (program.input_extension == FACECONV_PROGRAM.input_extension)
    convert_dxf(input, names);
  else
    convert_asc(input, names);
  return names;
}
