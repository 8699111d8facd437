#pragma once
// The converters' large inputs, made once: FACECONV's drawing of 5001 faces and TRICONV's
// scene of 32767 vertices and faces, written as the programs that make such files write them.

#include <string>

// 5001 triangles over a 51 x 51 grid of vertices: aligned group codes, layer and colour groups,
// CR LF line ends.
const std::string& large_drawing();
// A Tri-mesh of 32767 vertices and 32767 faces.
const std::string& large_scene();
