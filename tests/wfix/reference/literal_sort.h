#pragma once
// The sort done the straightforward way: every spread step scans every face, and every pass
// spreads again from every sorted face. Far too slow for large objects; kept as the reference
// that the indexed sort is checked and measured against.

#include "wfix/object_records.h"
#include "wfix/sort_faces.h"

using namespace zm::common;
using namespace zm::format;
using namespace zm::wfix;

void literal_sort_faces(wfix_object& object, key_test key_pressed, const void* context = nullptr);
