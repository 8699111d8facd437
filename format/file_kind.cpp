/*
 * Recognises a model or picture file by its opening bytes and words the messages that name its
 * kind. model_kind_of tries the binary signatures first and then the text layouts, and the first
 * match wins. Each text test takes its own copy of one text_window, so reading lines in one does
 * not move the start for the next. The message functions look the kind up through words_for and
 * return an empty string when there is nothing to say.
 */
#include "format/file_kind.h"

#include <algorithm>
#include <array>

#include "common/shown_name.h"
#include "format/zm.h"

namespace zm::format {

using namespace zm::common;

namespace {

// The text at the start of a file, read line by line without the line ends.
struct text_window {
  std::string_view text;
  std::size_t at = 0;

  bool ended() const { return at >= text.size(); }
  // Line ends count as blanks here, so empty lines are passed over as well.
  void skip_blanks() {
    while (at < text.size() &&
           (text[at] == ' ' || text[at] == '\t' || text[at] == '\r' || text[at] == '\n'))
      ++at;
  }
  // CR, LF and CR LF each end one line: "0\r\nSECTION" gives "0" and leaves at on the "S". A last
  // line without a line end is returned whole; at the end of the text the result is empty and at
  // stays put.
  std::string_view line() {
    std::size_t end = text.find_first_of("\r\n", at);
    if (end == std::string_view::npos) end = text.size();
    std::string_view l = text.substr(at, end - at);
    at = end;
    if (at < text.size() && text[at] == '\r') ++at;
    if (at < text.size() && text[at] == '\n') ++at;
    return l;
  }
};

std::string_view trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// word must be in lower case, since only line is folded. "solid" matches "SOLID cube" but not
// "solidity".
bool starts_with_word(std::string_view line, std::string_view word) {
  if (line.size() < word.size()) return false;
  for (std::size_t i = 0; i < word.size(); ++i) {
    if (lower(line[i]) != word[i]) return false;
  }
  return line.size() == word.size() || line[word.size()] == ' ' || line[word.size()] == '\t';
}

bool all_digits(std::string_view s) {
  // The test for empty is needed because all_of is true of an empty range.
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::uint32_t le32(const unsigned char* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

// A group code line, then 0 with an entity or section name in capitals, or 999 with a comment.
bool looks_like_dxf(text_window w) {
  w.skip_blanks();
  std::string_view code = trimmed(w.line());
  if (!all_digits(code) || w.ended()) return false;
  std::string_view value = trimmed(w.line());
  // A comment may hold anything, even nothing, so it is accepted before the value is checked.
  if (code == "999") return true;
  if (code != "0" || value.empty()) return false;
  return std::all_of(value.begin(), value.end(),
                     [](char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); });
}

bool looks_like_asc(text_window w) {
  w.skip_blanks();
  std::string_view first = w.line();
  return first.starts_with("Ambient light color") || first.starts_with("Named object:") ||
         first.starts_with("Tri-mesh, Vertices:");
}

// Comments and blank lines, then a statement of the geometry or the material library.
bool looks_like_obj(text_window w) {
  static constexpr std::array<std::string_view, 10> STATEMENTS = {
      "v", "vn", "vt", "vp", "f", "o", "g", "s", "mtllib", "usemtl"};
  while (!w.ended()) {
    w.skip_blanks();
    std::string_view line = w.line();
    if (line.empty() || line.front() == '#') continue;
    // A full window whose last line has no text after it may have cut that line short, so it is
    // not judged. In a shorter text the last line is complete and still counts.
    if (w.ended() && w.text.size() == MODEL_KIND_WINDOW) return false;  // a cut line
    // The first line that is not a comment decides. The blank after the keyword keeps "v" from
    // matching "vn 0 0 1", which "vn" then matches.
    return std::any_of(STATEMENTS.begin(), STATEMENTS.end(), [&](std::string_view s) {
      return line.starts_with(s) && line.size() > s.size() &&
             (line[s.size()] == ' ' || line[s.size()] == '\t');
    });
  }
  return false;
}

// The word "solid" could open any text, so the next line that is not blank must confirm it.
bool looks_like_text_stl(text_window w) {
  w.skip_blanks();
  std::string_view first = trimmed(w.line());
  if (!starts_with_word(first, "solid")) return false;
  w.skip_blanks();
  std::string_view second = trimmed(w.line());
  return starts_with_word(second, "facet") || starts_with_word(second, "endsolid");
}

// Blank lines are not skipped: "ply" must be the very first line.
bool looks_like_ply(text_window w) {
  if (trimmed(w.line()) != "ply") return false;
  return w.line().starts_with("format ");
}

// OFF with its optional prefixes (ST, C, N, 4, n) as the first word.
bool looks_like_off(text_window w) {
  w.skip_blanks();
  std::string_view first = w.line();
  std::size_t end = first.find_first_of(" \t");
  std::string_view word = first.substr(0, end);
  if (!word.ends_with("OFF")) return false;
  std::string_view prefix = word.substr(0, word.size() - 3);
  if (prefix.starts_with("ST")) prefix.remove_prefix(2);
  // Each prefix is optional but has a fixed place: "STCNOFF" is reduced to nothing and accepted,
  // while "NCOFF" leaves "C" and is refused.
  for (char c : {'C', 'N', '4', 'n'}) {
    if (!prefix.empty() && prefix.front() == c) prefix.remove_prefix(1);
  }
  return prefix.empty();
}

// A JSON object naming one of glTF's own top-level properties.
bool looks_like_gltf(text_window w) {
  w.skip_blanks();
  if (w.ended() || w.text[w.at] != '{') return false;
  for (std::string_view key : {"\"asset\"", "\"accessors\"", "\"bufferViews\"", "\"meshes\""}) {
    if (w.text.find(key) != std::string_view::npos) return true;
  }
  return false;
}

}  // namespace

model_kind model_kind_of(const unsigned char* first, std::size_t count, std::uint64_t file_size) {
  // The cap gives a caller that passes a whole file the same text tests as one that passes just
  // its start, and looks_like_obj relies on it to spot a cut line.
  count = std::min(count, MODEL_KIND_WINDOW);
  const std::string_view start(reinterpret_cast<const char*>(first), count);
  if (start.starts_with("\x89PNG\r\n\x1A\n")) return model_kind::png;
  if (start.starts_with("GIF87a") || start.starts_with("GIF89a")) return model_kind::gif;
  if (start.starts_with("\xFF\xD8\xFF")) return model_kind::jpeg;
  if (count >= 12 && first[0] == 'g' && first[1] == 'l' && first[2] == 'T' && first[3] == 'F' &&
      (le32(first + 4) == 1 || le32(first + 4) == 2))
    return model_kind::glb;
  // A binary STL has an 80-byte header, a 32-bit triangle count and 50 bytes for each triangle, so
  // 12 triangles make 684 bytes. The header may itself begin with "solid", so this test must
  // precede the text one. The 64-bit product cannot overflow.
  if (count >= 84 && file_size == 84 + 50 * std::uint64_t{le32(first + 80)})
    return model_kind::stl_binary;
  text_window w{std::string_view(reinterpret_cast<const char*>(first), count)};
  // The mark is stepped over, not removed, so that text.size() still equals the window size when
  // the window is full.
  if (w.text.starts_with("\xEF\xBB\xBF")) w.at = 3;  // a UTF-8 byte order mark
  if (looks_like_ply(w)) return model_kind::ply;
  if (looks_like_text_stl(w)) return model_kind::stl_text;
  if (looks_like_off(w)) return model_kind::off;
  if (looks_like_gltf(w)) return model_kind::gltf;
  if (looks_like_asc(w)) return model_kind::asc;
  if (looks_like_dxf(w)) return model_kind::dxf;
  if (looks_like_obj(w)) return model_kind::obj;
  return model_kind::none;
}

bool holds_whole_zm_object(const std::vector<unsigned char>& bytes) {
  return zm_announced_size(bytes) == bytes.size();
}

namespace {

// What the kind is ("an OBJ model") and the program that reads it; no program for a picture.
struct kind_words {
  const char* what = nullptr;
  const char* program = nullptr;
};

kind_words words_for(model_kind kind) {
  switch (kind) {
    case model_kind::none: return {};
    case model_kind::dxf: return {"a DXF drawing", "FACECONV"};
    case model_kind::asc: return {"a 3D Studio ASCII scene", "TRICONV"};
    case model_kind::obj: return {"an OBJ model", "zmimport"};
    case model_kind::stl_text: return {"an STL model", "zmimport"};
    case model_kind::stl_binary: return {"a binary STL model", "zmimport"};
    case model_kind::ply: return {"a PLY model", "zmimport"};
    case model_kind::off: return {"an OFF model", "zmimport"};
    case model_kind::gltf: return {"a glTF model", "zmimport"};
    case model_kind::glb: return {"a binary glTF model", "zmimport"};
    case model_kind::png: return {"a PNG picture"};
    case model_kind::gif: return {"a GIF picture"};
    case model_kind::jpeg: return {"a JPEG picture"};
  }
  return {};
}

}  // namespace

std::string kind_description(model_kind kind) {
  const kind_words words = words_for(kind);
  return words.what == nullptr ? std::string() : words.what;
}

std::string other_kind_reason(model_kind kind) {
  const kind_words words = words_for(kind);
  // This check must come before the one on program, which is null for model_kind::none as well.
  if (words.what == nullptr) return {};
  if (words.program == nullptr) return std::string(words.what) + ", not a model";
  return std::string(words.what) + ", not a ZM object: convert it with " + words.program;
}

std::string model_kind_line(model_kind kind, std::string_view name) {
  const kind_words words = words_for(kind);
  if (words.what == nullptr) return {};
  if (words.program == nullptr) return other_kind_line(kind, name);
  return shown_name(name) + " is " + words.what + ": convert it with " + words.program;
}

std::string other_kind_line(model_kind kind, std::string_view name) {
  if (kind == model_kind::none) return {};
  return shown_name(name) + " is " + other_kind_reason(kind);
}

// A whole ZM object is let through before its bytes are compared with other formats. An empty
// result can also mean that the kind was not recognised, so it does not prove that the file is a
// ZM object.
std::string not_a_zm_object_line(const std::vector<unsigned char>& bytes, std::string_view name) {
  if (holds_whole_zm_object(bytes)) return {};
  return other_kind_line(model_kind_of(bytes.data(), bytes.size(), bytes.size()), name);
}

}  // namespace zm::format
