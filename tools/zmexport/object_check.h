#pragma once
// What keeps a ZM object from being exported: a face layout other than three or four indices,
// or a face index that is not below vertex_count.

#include <string>

#include "format/zm.h"

namespace zm::tools::zmexport {

using namespace zm::format;

// The problem in a few words, for "zmexport: FILE: problem", or empty when the object can be
// exported.
std::string object_problem(const zm_object& object);

}  // namespace zm::tools::zmexport
