/*
 * Works out from a header alone how many bytes the declared elements must take at the least, and
 * words a refusal where the file is too short for them. declared_counts_problem picks the reader
 * for the kind of file; each reader finds its counts and the room after the header and leaves the
 * comparison to beyond_room. A header that is cut short or not understood gives no verdict rather
 * than a refusal. The readers hold views into the caller's bytes, which must outlive the call.
 */
#include "tools/zmimport/declared_counts.h"

#include <charconv>
#include <cstdint>
#include <limits>
#include <vector>

namespace zm::tools::zmimport {

namespace {

using count_type = unsigned long long;
constexpr count_type MANY = std::numeric_limits<count_type>::max();

// A count as the importer would take it: a number too large for 64 bits is as many as can be.
bool declared_number(std::string_view word, count_type& value) {
  // from_chars leaves value alone when the number is out of range, so MANY is set by hand. The end
  // must be the word's end: "12x" is no count, and neither is "-1", as the type is unsigned.
  auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
  if (error == std::errc::result_out_of_range) value = MANY;
  return (error == std::errc{} || error == std::errc::result_out_of_range) &&
         end == word.data() + word.size();
}

std::string counted(count_type n, std::string_view element) {
  std::string name = element == "vertex"     ? (n == 1 ? "vertex" : "vertices")
                     : element == "face"     ? (n == 1 ? "face" : "faces")
                     : element == "triangle" ? (n == 1 ? "triangle" : "triangles")
                                             : std::string(element) + " elements";
  return std::to_string(n) + " " + name;
}

// Where count elements of least size bytes do not fit in room bytes: the refusal.
std::optional<std::string> beyond_room(count_type count, count_type size, count_type room,
                                       std::string_view element) {
  // Dividing the room instead of multiplying the count keeps a count such as MANY from wrapping
  // round to a small product. With 100 bytes of room and 12 an element, 8 pass and 9 are refused.
  // A size of 0 sets no bound.
  if (size == 0 || count <= room / size) return std::nullopt;
  return "the header declares " + counted(count, element) +
         ", but the file holds room for at most " + std::to_string(room / size);
}

// The bytes of a PLY scalar type, 0 for a name PLY does not know.
count_type ply_type_size(std::string_view type) {
  if (type == "char" || type == "uchar" || type == "int8" || type == "uint8") return 1;
  if (type == "short" || type == "ushort" || type == "int16" || type == "uint16") return 2;
  if (type == "int" || type == "uint" || type == "int32" || type == "uint32" || type == "float" ||
      type == "float32")
    return 4;
  if (type == "double" || type == "float64") return 8;
  return 0;
}

struct ply_element {
  std::string_view name;
  count_type count = 0;
  count_type least_bytes = 0;  // binary: the scalars and the lists' counts; ASCII: two a value
};

std::optional<std::string> ply_problem(std::string_view text, count_type file_size) {
  std::vector<ply_element> elements;
  bool ascii = false;
  std::size_t i = 0;
  for (;;) {
    std::size_t end = text.find('\n', i);
    if (end == std::string_view::npos) return std::nullopt;  // the header goes on beyond text
    std::vector<std::string_view> words = first_words(text.substr(i, end - i), 5);
    i = end + 1;
    if (words.empty() || words[0] == "comment" || words[0] == "obj_info") continue;
    if (words[0] == "end_header") break;
    if (words[0] == "format" && words.size() >= 2) ascii = words[1] == "ascii";
    if (words[0] == "element") {
      if (words.size() != 3) return std::nullopt;
      elements.push_back({words[1], 0, 0});
      if (!declared_number(words[2], elements.back().count)) return std::nullopt;
    }
    if (words[0] == "property" && !elements.empty()) {
      bool list = words.size() >= 2 && words[1] == "list";
      // The type is the second word of "property float x", 4 bytes, but the third of "property
      // list uchar int vertex_indices", where only the count's 1 byte is certain because the list
      // may be empty.
      count_type size = words.size() >= 3 ? ply_type_size(words[list ? 2 : 1]) : 0;
      if (size == 0) return std::nullopt;
      elements.back().least_bytes += ascii ? 2 : size;
    }
  }
  // An ASCII element is a line, its last value may end the file without a line end.
  count_type room = file_size - i + (ascii ? 1 : 0);
  bool faces_by_lines =
      ascii && elements.size() == 2 && elements[0].name == "vertex" && elements[1].name == "face";
  for (std::size_t e = 0; e < elements.size(); ++e) {
    if (faces_by_lines && e == 1) break;
    const ply_element& element = elements[e];
    // An ASCII element without properties still takes a line end, so it counts as 1 byte; a binary
    // one takes nothing.
    count_type size = ascii ? std::max<count_type>(element.least_bytes, 1) : element.least_bytes;
    if (auto problem = beyond_room(element.count, size, room, element.name)) return problem;
    // This cannot go below 0, since beyond_room has just shown that the product fits. From 1000
    // bytes, 50 vertices of 12 leave 400 for the elements after them.
    room -= element.count * size;
  }
  return std::nullopt;
}

std::optional<std::string> off_problem(std::string_view text, count_type file_size) {
  std::vector<std::string_view> words = first_words(text, 4);
  if (words.empty() || !is_off_keyword(words[0])) return std::nullopt;
  bool any_dimension = words[0].find('n') != std::string_view::npos;
  // In "OFF 8 6 12" the vertex count is word 1; in "nOFF 5 8 6" word 1 is the dimension and the
  // counts start at word 2.
  std::size_t at = any_dimension ? 2 : 1;
  count_type dimension = 3, vertices = 0, faces = 0;
  if (words.size() <= at + 1 || (any_dimension && !declared_number(words[1], dimension)) ||
      !declared_number(words[at], vertices) || !declared_number(words[at + 1], faces))
    return std::nullopt;
  // The 4 stands for one more coordinate a vertex. At MANY the sum would wrap to 0 and lift the
  // bound.
  if (words[0].find('4') != std::string_view::npos && dimension < MANY) ++dimension;
  count_type counts_end =
      static_cast<count_type>(words[at + 1].data() - text.data()) + words[at + 1].size();
  // Beyond half of MANY, doubling the dimension below would overflow.
  if (counts_end > file_size || dimension > MANY / 2) return std::nullopt;
  // The 1 added is for the last value, which needs no blank after it. Three coordinates make 6
  // bytes a vertex, so 8 vertices need 48.
  return beyond_room(vertices, 2 * dimension, file_size - counts_end + 1, "vertex");
}

std::optional<std::string> binary_stl_problem(std::string_view bytes, count_type file_size) {
  if (bytes.size() < 84 || file_size < 84) return std::nullopt;
  count_type count = 0;
  // The count is little-endian, so the highest byte, 83, goes in first. The cast keeps bytes from
  // 0x80 up from being extended as negative numbers.
  for (int i = 3; i >= 0; --i) count = count << 8 | static_cast<unsigned char>(bytes[80 + i]);
  return beyond_room(count, 50, file_size - 84, "triangle");
}

}  // namespace

std::optional<std::string> declared_counts_problem(model_text_kind kind, bool named_stl,
                                                   std::string_view first_bytes,
                                                   unsigned long long file_size) {
  switch (kind) {
    case model_text_kind::ply: return ply_problem(first_bytes, file_size);
    case model_text_kind::off: return off_problem(first_bytes, file_size);
    case model_text_kind::as_is:
      return named_stl ? binary_stl_problem(first_bytes, file_size) : std::nullopt;
    case model_text_kind::ascii_stl: return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace zm::tools::zmimport
