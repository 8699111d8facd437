#pragma once
// Reading a ZM object file into the viewer's arrays, with the "Reading ZM file" progress bar,
// and the vertex normals that shade the object. Faces that come without normals get the ones
// the converters would have stored for them.

#include <string>
#include <string_view>
#include <vector>

#include "format/zm_file.h"
#include "viewer/object.h"

namespace zm::viewer {

// Reads the named file (resolved ignoring case; typed is the argument as given) into object
// and prints its progress. Returns only on success. A file that cannot be opened ends the
// program with "Error reading data file" and the lines of missing_input_lines (status 1); a
// file that ends inside a section with run-time error 100; a layout the viewer cannot show
// with one line saying why (status 1). A model of another format is read as before; a line
// naming its kind and the program that converts it follows the line the viewer stops with, or
// is a warning where it does not stop.
void load_object(const std::string& name, std::string_view typed, viewer_object& object);

// The same from file bytes already in memory: everything after the opening of the file.
// source, the file as found on disk, names it in the messages. Bytes after the sections the
// flags name are not read; a warning on standard error gives their count.
void load_object_bytes(const std::vector<unsigned char>& bytes, viewer_object& object,
                       std::string_view source = {});

// The same from a file read with read_zm_file, as load_object goes on after the opening.
void load_held_object(const format::zm_file& held, viewer_object& object, std::string_view source);

// Fills vertex_normals: each vertex gets the sum of the normals of the faces that name it
// among their first three indices, scaled to length 512 (halves rounded away from zero), or
// 0, 0, 0 when no face names it or the sum is zero.
void compute_vertex_normals(viewer_object& object);

}  // namespace zm::viewer
