/*
 * Builds the explanation shown when an input cannot be opened. missing_input_lines takes the
 * system's reason first, since that belongs to the last failed open, and then tries two other
 * names: the one with the extension added, and the typed one in upper case. existing_file_kind
 * judges the latter by its first bytes and size.
 */
#include "format/missing_input.h"

#include <cstdint>
#include <vector>

#include "common/files.h"
#include "common/shown_name.h"
#include "common/text.h"

namespace zm::format {

using namespace zm::common;

namespace {

std::string lower_string(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

// "./cube has one in its folder", "cube.v2 has one", "models.zm/cube has it in its folder".
std::string what_kept_it_off(std::string_view typed, const input_name_rule& rule) {
  // Without a slash the folder is empty, so cube.v2 never gets the folder wording. It is
  // upper-cased because the marks are: models.zm/cube must match ".ZM".
  const std::size_t slash = typed.rfind('/');
  const std::string folder =
      upper_string(typed.substr(0, slash == std::string_view::npos ? 0 : slash));
  std::string out = shown_name(typed);
  out += rule.mark == "." ? " has one" : " has it";
  if (contains(folder, rule.mark)) out += " in its folder";
  return out;
}

}  // namespace

model_kind existing_file_kind(const std::string& name, std::string_view typed, std::string& path) {
  input_file file = open_for_a_look(name, typed);
  std::vector<unsigned char> first;
  if (!file.is_open() || file.first_bytes(MODEL_KIND_WINDOW, first) != 0) return model_kind::none;
  // Set once the bytes are read, even if the kind then proves to be none; after an earlier failure
  // path keeps the caller's value.
  path = file.path();
  const long long size = file.size();
  return model_kind_of(first.data(), first.size(), size < 0 ? first.size() : std::uint64_t(size));
}

std::string missing_input_lines(const std::string& tried, std::string_view typed,
                                const input_name_rule& rule) {
  std::string lines = "\n";
  lines += file_failure_line();
  if (!tried.ends_with(rule.extension)) {
    const std::string typed_with = std::string(typed) + lower_string(rule.extension);
    input_file with = open_for_a_look(tried + std::string(rule.extension), typed_with);
    if (with.is_open()) {
      lines += '\n';
      lines += shown_name(with.path());
      lines += " exists: ";
      lines += rule.rule;
      lines += ", and " + what_kept_it_off(typed, rule);
      lines += "; type " + shown_name(typed_with);
    }
  }
  const std::string as_typed = upper_string(typed);
  std::string path;
  // When the upper-cased name equals tried, that file has already failed to open and is skipped.
  // With show, torus.obj is tried as TORUS.OBJ.ZM, so TORUS.OBJ still gets a look.
  const model_kind kind =
      as_typed == tried ? model_kind::none : existing_file_kind(as_typed, typed, path);
  if (kind != model_kind::none && kind != rule.reads)
    lines +=
        '\n' + (rule.for_converter ? model_kind_line(kind, path) : other_kind_line(kind, path));
  return lines;
}

}  // namespace zm::format
