/*
 * Turns a model file into the bytes of an encoded ZM object in memory, by one of two routes chosen
 * by its kind. A DXF drawing is read, given its normals and checked for range here; another kind
 * goes through import_object. Each route first prints one warning line that names the conversion.
 * object_of_model does not repeat the test of object_made_of, so a caller has to ask that first.
 */
#include "tools/zmimport/model_object.h"

#include <cstdio>
#include <optional>

#include "common/console.h"
#include "common/files.h"
#include "common/shown_name.h"
#include "common/text_reader.h"
#include "convert/dxf_reader.h"
#include "convert/front_end.h"
#include "format/mesh.h"
#include "tools/command_line/command_line.h"
#include "tools/command_line/progress_row.h"
#include "tools/zmimport/import_model.h"

namespace zm::tools::zmimport {

using namespace zm::common;
using namespace zm::convert;
using namespace zm::format;
using namespace zm::tools::command_line;

namespace {

// FACECONV's run without its lines: the drawing's faces, their normals.
converter_mesh drawing_object(const std::string& path) {
  int error = 0;
  input_file input = open_input(path, error, path);
  if (!input.is_open()) tool_fail(path, error);
  converter_mesh mesh;
  mesh.corners_per_face = 4;
  text_reader in(input, DXF_BUFFER_SIZE, error_site{0x0004, 0x0010});
  read_drawing(in, mesh, input.path());
  // The reader's turning bar stands on the row; the program's own lines follow on it.
  console_move_to_column(1);
  console_clear_to_end();
  compute_face_normals(mesh);
  // Checked before the object is encoded, because a ZM file holds coordinates as 16-bit whole
  // numbers. The first vertex outside ends the run, so no partial object is returned.
  if (std::optional<std::size_t> bad = first_vertex_out_of_range(mesh)) {
    const float_triple& v = mesh.mesh_vertices[*bad];
    char line[160];
    std::snprintf(line, sizeof line,
                  "vertex %zu (%.9g, %.9g, %.9g) is outside the range -32768 to 32767 of a ZM "
                  "file",
                  *bad, double(v[0]), double(v[1]), double(v[2]));
    tool_fail(path, line);
  }
  warn_about_mesh(mesh, faces_collapsed_by_rounding(mesh), FACECONV_PROGRAM, input.path());
  return mesh;
}

}  // namespace

bool object_made_of(model_kind kind) {
  // Kinds are accepted unless listed here, so a model_kind added later counts as convertible until
  // it is excluded.
  return kind != model_kind::none && kind != model_kind::asc && kind != model_kind::png &&
         kind != model_kind::gif && kind != model_kind::jpeg;
}

std::vector<unsigned char> object_of_model(const std::string& path, model_kind kind) {
  tool_failures_name(path);
  if (kind == model_kind::dxf) {
    console_warning(shown_name(path) + ": " + kind_description(kind) +
                    ", converted as FACECONV would");
    return encode_object_file(drawing_object(path));
  }
  console_warning(shown_name(path) + ": " + kind_description(kind) +
                  ", imported as zmimport would");
  // Only the input name is set: scale, face limit and distance vertex keep their defaults, and no
  // output name is needed as the bytes are returned.
  import_options options;
  options.input_name = path;
  progress_row progress = start_progress_row(console_is_terminal());
  const converter_mesh object = import_object(options, progress, true);
  clear_progress(progress);
  return encode_object_file(object);
}

void hold_object_of_model(zm_file& held, const std::string& path, model_kind kind) {
  held.bytes = object_of_model(path, kind);
  // The size is taken again from the new bytes, since the old one described the model file.
  held.size = held.bytes.size();
  held.counted_all = true;
}

}  // namespace zm::tools::zmimport
