#pragma once
// zmimport's road from the triangles read to the object: join equal corners, centre and scale,
// round to whole units (joining the corners that meet, or keeping them apart where joining
// would harm the surface), drop the faces left flat or doubled, simplify to the ZM limits,
// add the distance vertex and compute the face normals, with the run's report lines. It needs
// no file and no importer, so the page's module runs it too on the triangles its readers give.

#include <string>

#include "format/mesh.h"
#include "tools/command_line/progress_row.h"
#include "tools/zmimport/import_options.h"
#include "tools/zmimport/scene_reader.h"
#include "tools/zmimport/triangle_mesh.h"

namespace zm::tools::zmimport {

// The object of the triangles of mesh as read from options.input_name (notes: what else the
// file held), the steps shown on progress. quiet leaves out the report lines (not the
// warnings or a refusal). A model that cannot be imported is refused as refuse_import does.
format::converter_mesh import_triangles(const import_options& options, triangle_mesh mesh,
                                        const scene_notes& notes,
                                        command_line::progress_row& progress, bool quiet);

// Ends the run with "zmimport: NAME: reason", the reason made one line (an importer's reasons
// may span lines), its runs of blanks one blank, with no full stop at its end.
[[noreturn]] void refuse_import(const std::string& name, const std::string& reason);

}  // namespace zm::tools::zmimport
