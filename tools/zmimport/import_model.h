#pragma once
// One zmimport run: read the scene, scale it, join equal vertices, drop faces that repeat a
// vertex, simplify to the ZM limits where needed, compute the face normals as the converters
// do and write a three-index ZM file (flags 7) atomically.
//
// A model that cannot be imported (the importer's own reason, an empty scene, no triangles, a
// coordinate outside the ZM range) is refused with one line "zmimport: FILE: reason" and exit
// status 1 before any file is written; so is a failed write, which leaves no file.

#include "format/mesh.h"
#include "tools/command_line/progress_row.h"
#include "tools/zmimport/import_options.h"

namespace zm::tools::zmimport {

// The run up to the file: the object with its normals, as import_model writes it, the steps
// shown on progress. quiet leaves out the report lines (not the warnings or a refusal).
format::converter_mesh import_object(const import_options& options,
                                     command_line::progress_row& progress, bool quiet);

void import_model(const import_options& options);

}  // namespace zm::tools::zmimport
