#pragma once
// The health of an object as text: lines for people, or one JSON object for scripts.

#include <string>

#include "format/zm.h"
#include "tools/zminfo/object_health.h"

namespace zm::tools::zminfo {

using namespace zm::format;

// In the text, the largest parts are listed one by one and the rest summed up in one line.
inline constexpr std::size_t PARTS_LISTED = 10;

// The report on one file, lines ending in "\n".
std::string health_text(const std::string& name, const zm_object& object,
                        const object_health& health);

// The report on one file as a JSON object (no line end).
std::string health_json(const std::string& name, const zm_object& object,
                        const object_health& health);

// text as a JSON string, quotes included.
std::string json_string(const std::string& text);

}  // namespace zm::tools::zminfo
