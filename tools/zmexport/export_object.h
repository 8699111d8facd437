#pragma once
// One zmexport run: read the ZM file, check it, write the OBJ file atomically.
//
// Failures follow the rest of the tool set: a file that cannot be opened, read or written ends
// with the run-time error report (2, 3, 5 opening; 100 when the file ends inside a section;
// 101 on a failed write); a file whose contents cannot be exported (a count above 32767, a
// face layout other than three or four indices, an index out of range) and an output that
// would replace the input are refused with one line and exit status 1. Nothing is written then.
//
// The derived output name can mean the model the object was imported from (cube.obj gave
// CUBE.ZM, which gives CUBE.obj, found as cube.obj ignoring case). So a derived name replaces
// only a file that zmexport wrote before; any other file there is refused, and -o names a file
// that is to be replaced whatever it holds.

#include "tools/zmexport/export_options.h"

void export_object(const export_options& options);
