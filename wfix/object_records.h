#pragma once
// The object WFIX rewrites, held exactly as read: flags, the vertex records, the face records
// (three indices each) and the face normals, plus one sorted flag per face. Only the layout
// with vertices, faces and face normals and three indices per face is handled; anything else
// is refused before an output file is created.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/files.h"
#include "format/zm.h"
#include "format/zm_file.h"

namespace zm::wfix {

using namespace zm::common;
using namespace zm::format;

// Three vertex indices.
using wfix_face = std::array<std::uint16_t, 3>;

struct wfix_object {
  std::uint16_t flags = 0;  // the four section bits are 7; bits above them are kept as read
  std::vector<zm_triple> vertices;
  std::uint8_t vertices_per_face = 3;
  std::vector<wfix_face> faces;
  std::vector<zm_triple> face_normals;  // one per face, 256 standing for length 1.0
  std::vector<std::uint8_t> sorted;     // one per face, zero after reading
};

enum class parse_result {
  ok,
  truncated,  // the file ends before all records its counts announce
  refused,    // a layout or contents WFIX cannot rewrite faithfully; problem says which
};

// Reads the object from the file's bytes, as little-endian fields in file order. Bytes after
// the face normals are refused: the rewrite would drop them.
parse_result parse_object_records(const std::vector<unsigned char>& bytes, wfix_object& object,
                                  std::string& problem);
// The same for a file read with read_zm_file, whose bytes after the object are counted.
parse_result parse_object_records(const format::zm_file& held, wfix_object& object,
                                  std::string& problem);

// The file's bytes for the object: the same fields, widths and order as read.
std::vector<unsigned char> object_record_bytes(const wfix_object& object);

// Reads the named file completely, or the file locked (when open: already open for an
// in-place rewrite, read from it and left open). A failed open or read ends the program with
// the run-time error report; a file that cannot be rewritten faithfully (another layout,
// bytes after the face normals) ends it with one line and status 1. Either is followed by a
// line naming the kind of model the file holds when it is one of another format.
wfix_object load_object_records(const std::string& name, std::string_view typed = {},
                                input_file* locked = nullptr);

// The faces the sort left unsorted.
std::size_t unsorted_face_count(const wfix_object& object);

// Writes the object as the named file, atomically; a failure ends the program with the
// run-time error report and leaves any existing file as it was.
void save_object_records(const std::string& name, const wfix_object& object,
                         std::string_view typed = {});

// Ends the program as a failure to open the file for writing (run-time error 5), the
// second line being line.
[[noreturn]] void refuse_to_write(std::string_view line);

// Reverses every face (second and third indices exchanged) and negates its normal.
void swap_normals(wfix_object& object);

// Flips a face by exchanging the two given index positions and negating its normal.
void flip_face(wfix_object& object, std::size_t face, int first, int second);

}  // namespace zm::wfix
