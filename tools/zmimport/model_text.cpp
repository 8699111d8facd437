/*
 * Recognises OFF, PLY and ASCII STL text and works on it as strings: it puts the text in a plainer
 * form, reads or lowers the declared face count, and finds or strips colours. The splitting into
 * words is done by first_words, which returns views into the text instead of copies.
 * drop_off_colours and limit_off_faces_to_lines count records by line, so they need text that
 * prepared_model_text has already been through. The functions that edit in place leave the text as
 * it was when its header does not parse.
 */
#include "tools/zmimport/model_text.h"

#include <cctype>
#include <charconv>
#include <cstdint>
#include <vector>

namespace zm::tools::zmimport {

namespace {

bool is_space(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

// The whole word has to be a number: "12" gives 12, while "12x", "-3", an empty word and a number
// too large fail. value may have changed even on failure ("12x" leaves 12 in it), so use it only
// after true.
bool whole_number(std::string_view word, std::size_t& value) {
  auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
  return error == std::errc{} && end == word.data() + word.size();
}

// Only text is folded to lower case, so prefix has to be given in lower case.
bool starts_with_ignoring_case(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  return true;
}

std::vector<std::string_view> words_of(std::string_view line) {
  return first_words(line, std::string_view::npos);
}

// The line of its first words only, one blank between them.
std::string line_of(const std::vector<std::string_view>& words, std::size_t count) {
  std::string line;
  for (std::size_t i = 0; i < count && i < words.size(); ++i)
    line.append(i > 0 ? " " : "").append(words[i]);
  return line;
}

// Matches both "red" and "diffuse_red"; 8 is the length of "diffuse_".
bool colour_property(std::string_view name) {
  for (std::string_view colour : {"red", "green", "blue", "alpha"})
    if (name == colour || (name.starts_with("diffuse_") && name.substr(8) == colour)) return true;
  return false;
}

}  // namespace

// A '#' starts a comment up to the end of its line and also ends a word, so "8#x" gives "8". The
// words point into text and are valid only while it is neither changed nor destroyed. Reading
// stops once count words are found, which keeps a look at the header of a long file short.
std::vector<std::string_view> first_words(std::string_view text, std::size_t count) {
  std::vector<std::string_view> words;
  std::size_t i = 0;
  while (i < text.size() && words.size() < count) {
    if (text[i] == '#') {
      while (i < text.size() && text[i] != '\n' && text[i] != '\r') ++i;
    } else if (is_space(text[i])) {
      ++i;
    } else {
      std::size_t start = i;
      while (i < text.size() && !is_space(text[i]) && text[i] != '#') ++i;
      words.push_back(text.substr(start, i - start));
    }
  }
  return words;
}

// Case matters: "OFF", "COFF" and "STOFF" pass, "off" does not.
bool is_off_keyword(std::string_view word) {
  // Texture, colour, normal, homogeneous and dimension prefixes.
  if (word.size() < 3 || word.size() > 8 || !word.ends_with("OFF")) return false;
  for (char c : word.substr(0, word.size() - 3))
    if (c != 'S' && c != 'T' && c != 'C' && c != 'N' && c != '4' && c != 'n') return false;
  return true;
}

model_text_kind model_text_kind_of(std::string_view first_bytes, std::size_t file_size) {
  std::vector<std::string_view> words = first_words(first_bytes, 1);
  if (!words.empty() && is_off_keyword(words[0])) return model_text_kind::off;
  if (first_bytes.starts_with("ply\n") || first_bytes.starts_with("ply\r"))
    return model_text_kind::ply;
  std::size_t start = 0;
  while (start < first_bytes.size() && is_space(first_bytes[start])) ++start;
  if (!starts_with_ignoring_case(first_bytes.substr(start), "solid")) return model_text_kind::as_is;
  // A binary STL may begin its 80-byte header with "solid" too; its size gives it away.
  if (file_size >= 84 && first_bytes.size() >= 84) {
    std::uint32_t count = 0;
    for (int i = 3; i >= 0; --i)
      count = count << 8 | static_cast<unsigned char>(first_bytes[80 + i]);
    // The four bytes at 80 are the triangle count, lowest byte first, and each triangle takes 50
    // bytes: a count of 2 means 84 + 2 * 50 = 184 bytes. The sum is made in 64 bits, as a large
    // count would wrap in 32.
    if (84 + 50 * std::uint64_t{count} == file_size) return model_text_kind::as_is;
  }
  return model_text_kind::ascii_stl;
}

const char* model_text_hint(model_text_kind kind) {
  return kind == model_text_kind::off ? "off" : kind == model_text_kind::ply ? "ply" : "stl";
}

// Lower-casing STL text keeps its length and lines. Every kind other than ascii_stl takes the OFF
// path below.
std::string prepared_model_text(model_text_kind kind, std::string_view text) {
  std::string out;
  out.reserve(text.size());
  if (kind == model_text_kind::ascii_stl) {
    for (char c : text) out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
  }
  // OFF: each line without its comment and trailing blanks; lines left empty are dropped.
  std::size_t i = 0;
  while (i < text.size()) {
    // Either character ends a line, so "\r\n" yields an extra empty line, which is dropped like
    // other blank ones. The output thus has '\n' endings whatever the input used.
    std::size_t end = text.find_first_of("\r\n", i);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(i, end - i);
    line = line.substr(0, line.find('#'));
    while (!line.empty() && is_space(line.back())) line.remove_suffix(1);
    std::size_t first = 0;
    while (first < line.size() && is_space(line[first])) ++first;
    if (first < line.size()) {
      out.append(line);
      out += '\n';
    }
    i = end + 1;
  }
  return out;
}

std::optional<std::size_t> declared_face_count(model_text_kind kind, std::string_view text) {
  std::size_t faces = 0;
  if (kind == model_text_kind::off) {
    std::vector<std::string_view> words = first_words(text, 4);
    if (words.empty() || !is_off_keyword(words[0])) return std::nullopt;
    // at is the index of the vertex count, and the face count follows it. "OFF 8 6 12" has them at
    // 1 and 2, "nOFF 3 8 6" at 2 and 3, which is why four words are read.
    std::size_t at = words[0].find('n') != std::string_view::npos ? 2 : 1;  // n: a dimension first
    if (words.size() <= at + 1 || !whole_number(words[at + 1], faces)) return std::nullopt;
    return faces;
  }
  if (kind != model_text_kind::ply) return std::nullopt;
  std::size_t i = 0;
  while (i < text.size()) {
    std::size_t end = text.find('\n', i);
    if (end == std::string_view::npos) return std::nullopt;  // the header goes on beyond text
    std::vector<std::string_view> words = first_words(text.substr(i, end - i), 3);
    i = end + 1;
    if (words.size() == 1 && words[0] == "end_header") return std::nullopt;
    if (words.size() == 3 && words[0] == "element" && words[1] == "face")
      return whole_number(words[2], faces) ? std::optional(faces) : std::nullopt;
  }
  return std::nullopt;
}

// Returns which colours were removed. The result is built in a separate string because keyword and
// the words are views into text.
model_colours drop_off_colours(std::string& text) {
  model_colours found;
  std::vector<std::string_view> words = first_words(text, 4);
  if (words.empty() || !is_off_keyword(words[0])) return found;
  const std::string_view keyword = words[0];
  auto has = [&](char c) { return keyword.find(c) != std::string_view::npos; };
  std::size_t at = has('n') ? 2 : 1, dimensions = 3, vertices = 0, faces = 0;
  if ((at == 2 && !whole_number(words[1], dimensions)) || words.size() <= at + 1 ||
      !whole_number(words[at], vertices) || !whole_number(words[at + 1], faces))
    return found;
  // A vertex: its coordinates, [w], [normal], [colour of 1 to 4 values], [s t].
  const std::size_t before = dimensions + (has('4') ? 1 : 0) + (has('N') ? 3 : 0);
  // In three dimensions "STCOFF" gives before = 3 and after = 2, so a vertex line of 8 values
  // loses the 3 colour values in its middle.
  const std::size_t after = keyword.starts_with("ST") ? 2 : 0;
  std::size_t end = text.find('\n', static_cast<std::size_t>(words[at + 1].data() - text.data()));
  if (end == std::string::npos) return found;
  std::string out(text.substr(0, end + 1));
  // The header was copied from the start of text, so an offset in text also holds in out. The C
  // has to go, or the keyword would still announce colours that the vertex lines no longer have.
  if (has('C'))
    out.erase(static_cast<std::size_t>(keyword.find('C') + keyword.data() - text.data()), 1);
  std::size_t record = 0;
  // record counts the lines after the counts: the first ones are the vertices, the next ones the
  // faces, and lines beyond both are copied unchanged.
  for (std::size_t i = end + 1; i < text.size(); ++record) {
    end = text.find('\n', i);
    if (end == std::string::npos) end = text.size();
    std::string_view line = std::string_view(text).substr(i, end - i);
    i = end + 1;
    std::vector<std::string_view> values = words_of(line);
    std::size_t corners = 0;
    // A vertex line with no value to spare is kept as it stands; the test also keeps the
    // subtraction of after below from wrapping.
    if (record < vertices && has('C') && values.size() > before + after) {
      found.vertices = true;
      std::string kept = line_of(values, before);
      for (std::size_t v = values.size() - after; v < values.size(); ++v)
        kept.append(" ").append(values[v]);
      out.append(kept);
    } else if (record >= vertices && record < vertices + faces && !values.empty() &&
               whole_number(values[0], corners) && values.size() > corners + 1) {
      // A face starts with its number of corners: "3 0 1 2 255 0 0" has 7 values, more than 3 + 1,
      // and is cut to "3 0 1 2". This does not depend on a C in the keyword, which concerns
      // vertices only.
      found.faces = true;
      out.append(line_of(values, corners + 1));
    } else {
      out.append(line);
    }
    out += '\n';
  }
  // Must stay last, since the views into the old text are invalid from here on.
  text = std::move(out);
  return found;
}

model_colours ply_colours(std::string_view text) {
  model_colours found;
  std::string_view element;
  for (std::size_t i = 0; i < text.size();) {
    std::size_t end = text.find('\n', i);
    if (end == std::string_view::npos) end = text.size();
    std::vector<std::string_view> words = first_words(text.substr(i, end - i), 3);
    i = end + 1;
    if (words.size() == 1 && words[0] == "end_header") break;
    // Properties belong to the element line above them, so its name is remembered to tell vertex
    // colours from face colours.
    if (words.size() == 3 && words[0] == "element") element = words[1];
    if (words.size() == 3 && words[0] == "property" && colour_property(words[2])) {
      if (element == "vertex") found.vertices = true;
      if (element == "face") found.faces = true;
    }
  }
  return found;
}

// Lowers the declared face count to the number of lines present, and never raises it. With 8
// vertices and 6 faces declared but 12 lines after the counts, 4 lines are left for faces and the
// count becomes 4.
void limit_off_faces_to_lines(std::string& text) {
  std::vector<std::string_view> words = first_words(text, 4);
  if (words.empty() || !is_off_keyword(words[0])) return;
  std::size_t at = words[0].find('n') != std::string_view::npos ? 2 : 1;
  std::size_t vertices = 0, faces = 0;
  if (words.size() <= at + 1 || !whole_number(words[at], vertices) ||
      !whole_number(words[at + 1], faces))
    return;
  // The prepared text holds one record a line: the vertices, then the faces.
  std::size_t counts_end =
      text.find('\n', static_cast<std::size_t>(words[at + 1].data() - text.data()));
  // Starting at the line break after the counts, each break with at least one character behind it
  // begins a line; the break that ends the text adds none.
  std::size_t lines = 0;
  for (std::size_t i = counts_end; i != std::string::npos && i + 1 < text.size();
       i = text.find('\n', i + 1))
    ++lines;
  std::size_t face_lines = lines > vertices ? lines - vertices : 0;
  if (face_lines >= faces) return;
  std::size_t offset = static_cast<std::size_t>(words[at + 1].data() - text.data());
  text.replace(offset, words[at + 1].size(), std::to_string(face_lines));
}

// Returns true only when the count was rewritten. A header without its end, or with an element
// count that is not a number, leaves the text alone.
bool limit_ascii_ply_faces_to_lines(std::string& text) {
  // The header: "format ascii", then exactly the elements vertex and face, in that order.
  std::size_t i = 0, vertices = 0, faces = 0, face_count_at = 0, face_count_size = 0;
  bool ascii = false;
  std::vector<std::string_view> elements;
  for (;;) {
    std::size_t end = text.find('\n', i);
    if (end == std::string::npos) return false;
    std::vector<std::string_view> words = first_words(std::string_view(text).substr(i, end - i), 3);
    i = end + 1;
    if (words.size() == 1 && words[0] == "end_header") break;
    if (words.size() >= 2 && words[0] == "format") ascii = words[1] == "ascii";
    if (words.size() == 3 && words[0] == "element") {
      elements.push_back(words[1]);
      std::size_t count = 0;
      if (!whole_number(words[2], count)) return false;
      if (words[1] == "vertex") vertices = count;
      if (words[1] == "face") {
        faces = count;
        face_count_at = static_cast<std::size_t>(words[2].data() - text.data());
        face_count_size = words[2].size();
      }
    }
  }
  // With another element present, its lines would be taken for vertices or faces, and binary data
  // has no lines to count.
  if (!ascii || elements != std::vector<std::string_view>{"vertex", "face"}) return false;
  std::size_t lines = 0;
  for (std::size_t at = i; at < text.size();) {
    std::size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    // Blank lines and lines with only a '#' comment hold no record and are not counted.
    if (!first_words(std::string_view(text).substr(at, end - at), 1).empty()) ++lines;
    at = end + 1;
  }
  std::size_t face_lines = lines > vertices ? lines - vertices : 0;
  if (face_lines >= faces) return false;
  // With 8 vertices and 12 faces declared but 18 lines of data, the face count becomes 10. The
  // position was noted while reading the header, and the words are not used after this change.
  text.replace(face_count_at, face_count_size, std::to_string(face_lines));
  return true;
}

}  // namespace zm::tools::zmimport
