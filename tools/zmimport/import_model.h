#pragma once
// One zmimport run: read the scene, scale it, join equal vertices, drop faces that repeat a
// vertex, simplify to the ZM limits where needed, compute the face normals as the converters
// do and write a three-index ZM file (flags 7) atomically.
//
// A model that cannot be imported (the importer's own reason, an empty scene, no triangles, a
// coordinate outside the ZM range) is refused with one line "zmimport: FILE: reason" and exit
// status 1 before any file is written; so is a failed write, which leaves no file.

#include "tools/zmimport/import_options.h"

namespace zm::tools::zmimport {

void import_model(const import_options& options);

}  // namespace zm::tools::zmimport
