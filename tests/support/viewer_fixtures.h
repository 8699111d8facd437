#pragma once
// Small helpers for the viewer's tests: objects from ZM bytes, a started viewer on the display
// without a window, and a hash of frames.

#include <cstdint>
#include <vector>

#include "format/zm.h"
#include "viewer/frame_loop.h"
#include "viewer/object.h"

namespace zm::test_support {

using namespace zm::format;
using namespace zm::viewer;

// A ZM object of triangles (flags 7) from vertices, faces and face normals as stored.
zm_object triangle_object(const std::vector<zm_triple>& vertices,
                          const std::vector<std::uint16_t>& indices,
                          const std::vector<zm_triple>& normals);

// Loads the object as the viewer does, the console in capture mode.
viewer_object load_for_test(const zm_object& object);

// The start-up of show for an object held in memory, on a fresh display without a window
// whose Escape test turns true after frames frames.
void start_for_test(show_state& state, const zm_object& object, std::uint32_t frames = 1);

// FNV-1a of bytes, to pin whole frames in a few characters.
std::uint64_t hash_bytes(const std::uint8_t* bytes, std::size_t size,
                         std::uint64_t seed = 14695981039346656037ull);

}  // namespace zm::test_support
