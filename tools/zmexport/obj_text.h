#pragma once
// A ZM object as Wavefront OBJ text: one v line per vertex, one vn line per face normal (the
// stored value divided by 256) and one f line per face with 1-based indices in the stored
// corner order, each corner referring to its face's normal (a//n). A four-index face whose
// fourth index repeats the third is written as the triangle it is. Without face normals the
// faces carry vertex indices only.

#include <string>

#include "format/zm.h"

namespace zm::tools::zmexport {

using namespace zm::format;

// The first line of every file zmexport writes.
inline constexpr const char* OBJ_MARK = "# zmexport: ";

// "8 vertices, 1 face": the counts as the header line and the console say them.
std::string object_counts(const zm_object& object);

// The object must have passed object_problem. The first line is OBJ_MARK, the title and the
// counts.
std::string export_obj_text(const zm_object& object, const std::string& title);

}  // namespace zm::tools::zmexport
