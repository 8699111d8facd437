#pragma once
// Objects made in code for the tests and benchmarks: closed tori, a one-sided strip, random
// soups of faces over a few vertices, and changes that make sorting harder (shuffled face
// order, random flips, extra parts, fins on one edge, repeated indices, duplicate faces).

#include <cstdint>
#include <random>

#include "wfix/object_records.h"

using namespace zm::common;
using namespace zm::format;
using namespace zm::wfix;

using object_random = std::mt19937;

// A closed torus around the origin (about the z axis), rings x segments quads as two
// triangles each, every face wound counter-clockwise from outside with its right-hand normal.
wfix_object torus_object(int rings, int segments, double major_radius = 8000,
                         double minor_radius = 3000, double z_offset = 0);

// A closed sphere around the origin: bands x segments faces, a fan of triangles at each pole
// and two triangles per quad between, wound counter-clockwise from outside.
wfix_object sphere_object(int bands, int segments, double radius = 10000);

// A one-sided strip of segments quads (two triangles each) with a half twist.
wfix_object one_sided_strip(int segments);

// A flat open strip of segments quads running away from the origin along x, its faces numbered
// along the strip so that the seed is the last face and each face is reached from the one above
// it: the sort takes one pass per face. Every other face is wound the other way.
wfix_object reversed_strip(int segments);

// faces random faces over vertex_count vertices scattered round the origin: many edges with
// three or more faces, faces with repeated indices and duplicate faces.
wfix_object random_soup(int vertex_count, int face_count, object_random& random);

// The face normal that the corner order gives by the right-hand rule, times 256.
zm_triple right_hand_normal(const wfix_object& object, const wfix_face& face);

// Appends another object's vertices and faces (a disconnected part).
void append_part(wfix_object& object, const wfix_object& part);
// Adds count faces on existing edges, each with a new vertex, so some edges carry 3+ faces.
void add_fins(wfix_object& object, int count, object_random& random);
// Adds count faces with a repeated index and count copies of existing faces.
void add_repeats_and_duplicates(wfix_object& object, int count, object_random& random);
// Shuffles the face order, turns each face's indices round by a random step (winding kept)
// and flips each face with the given chance (second and third exchanged, normal negated).
void scramble_faces(wfix_object& object, double flip_chance, object_random& random);
