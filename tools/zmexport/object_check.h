#pragma once
// What keeps a ZM object from being exported: a face layout other than three or four indices,
// or a face index that is not below vertex_count.

#include <string>

#include "format/zm.h"

// The problem as one line naming the file, or empty when the object can be exported.
std::string object_problem(const zm_object& object, const std::string& name);
