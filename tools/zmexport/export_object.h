#pragma once
// One zmexport run: read the ZM file, check it, write the OBJ file atomically.
//
// Every failure is one line "zmexport: FILE: reason" and exit status 1: a file that cannot be
// opened, read or written, a file whose contents cannot be exported (a count above 32767, a
// face layout other than three or four indices, an index out of range) and an output that
// would replace the input. Nothing is written then. The report "Wrote FILE: counts" goes
// through the console (to standard error when the OBJ text goes to standard output).
//
// The derived output name can mean the model the object was imported from (cube.obj gave
// CUBE.ZM, which gives CUBE.obj, found as cube.obj ignoring case). So a derived name replaces
// only a file that zmexport wrote before; any other file there is refused, and -o names a file
// that is to be replaced whatever it holds.

#include "tools/zmexport/export_options.h"

namespace zm::tools::zmexport {

void export_object(const export_options& options);

}  // namespace zm::tools::zmexport
