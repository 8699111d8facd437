/*
 * Each run fills one mesh from the open input and closes that input before writing the object
 * file; the warnings come last because they need the writer's collapsed count.
 */
#include "convert/conversion.h"

#include "common/console.h"
#include "common/runtime_error.h"
#include "convert/asc_reader.h"
#include "convert/dxf_reader.h"
#include "format/mesh.h"

namespace zm::convert {

using namespace zm::common;
using namespace zm::format;

void convert_drawing(input_file& input, const converter_names& names) {
  converter_mesh mesh;
  // read_face stores four indices per face, a triangle repeating its third corner.
  mesh.corners_per_face = 4;
  // read_face ends the program rather than pass DXF_TABLE_SIZE vertices or faces, so neither table
  // reallocates while reading.
  mesh.mesh_vertices.reserve(DXF_TABLE_SIZE);
  mesh.mesh_faces.reserve(DXF_TABLE_SIZE);
  mesh.mesh_normals.reserve(DXF_TABLE_SIZE);

  console_line("");
  console_line("Reading Verticies");
  text_reader in(input, DXF_BUFFER_SIZE, error_site{0x0004, 0x0010});
  console_set_throttle(true);
  read_drawing(in, mesh, input.path());
  console_set_throttle(false);
  // The heading then overwrites read_drawing's last progress character.
  console_move_to_column(1);
  console_line("Calculating Normals");
  compute_face_normals(mesh);
  const std::string source = input.path();
  input.close();

  console_line("Writing ZM file");
  const std::size_t collapsed = write_object_file(mesh, names.output_name, names.output_typed);
  warn_about_mesh(mesh, collapsed, FACECONV_PROGRAM, source);
}

void convert_scene(input_file& input, const converter_names& names) {
  converter_mesh mesh;
  text_reader in(input, ASC_BUFFER_SIZE, error_site{0x0005, 0x0010});
  // Sets corners_per_face itself, unlike read_drawing.
  read_mesh(in, mesh);
  compute_face_normals(mesh);
  const std::string source = input.path();
  input.close();

  const std::size_t collapsed = write_object_file(mesh, names.output_name, names.output_typed);
  warn_about_mesh(mesh, collapsed, TRICONV_PROGRAM, source);
}

}  // namespace zm::convert
