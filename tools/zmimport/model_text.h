#pragma once
// Model files that the asset importer misreads as they stand, prepared in memory before it
// reads them, and the face counts that file headers declare.
//
// - OFF (the first word OFF, COFF, NOFF, ...): comments (# to the end of the line) and blank
//   lines are removed, since the importer counts a comment line in the body as a vertex or a
//   face and loses as many faces.
// - ASCII STL (the first word solid in any case, and not sized as a binary STL): every letter
//   is lower-cased, since the importer knows the keywords in lower case only.
// - PLY: its header's face element is the declared count; an ASCII file with fewer face lines
//   has its count set to the lines there are.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zm::tools::zmimport {

enum class model_text_kind { as_is, off, ascii_stl, ply };

// The kind by the file's first bytes (as many as it has, at least the first 4096) and its
// whole size.
model_text_kind model_text_kind_of(std::string_view first_bytes, std::size_t file_size);

// The words of text up to the first end of a line after at least count words, # comments cut.
std::vector<std::string_view> first_words(std::string_view text, std::size_t count);

// Whether a word is an OFF file's first: [ST][C][N][4][n]OFF.
bool is_off_keyword(std::string_view word);

// The importer's extension hint for a kind it reads from memory: "off", "stl" or "ply".
const char* model_text_hint(model_text_kind kind);

// The text of an OFF or ASCII STL file as the importer is given it.
std::string prepared_model_text(model_text_kind kind, std::string_view text);

// The face count an OFF text (prepared) or a PLY header declares, where it can be read.
std::optional<std::size_t> declared_face_count(model_text_kind kind, std::string_view text);

// The colours an OFF or PLY file gives its vertices and faces, which the ZM object leaves out.
struct model_colours {
  bool vertices = false;
  bool faces = false;
};

// Takes the colours out of an OFF text (prepared): the C of the keyword and the values after a
// vertex's coordinates (and normal), and the values after a face's indices. The importer
// refuses a colour of three values and knows no face colours. Returns what there was.
model_colours drop_off_colours(std::string& text);

// The colour properties a PLY header (as much as the text holds of it) gives its elements.
model_colours ply_colours(std::string_view text);

// When an OFF text (prepared) has fewer face lines than its header declares, writes the number
// of face lines into the header: the importer would otherwise leave the missing faces empty.
void limit_off_faces_to_lines(std::string& text);

// The same for an ASCII PLY text whose elements are the vertices and then the faces, one a
// line: the importer would otherwise fill the missing faces in. Returns whether it changed.
bool limit_ascii_ply_faces_to_lines(std::string& text);

}  // namespace zm::tools::zmimport
