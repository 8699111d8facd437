#pragma once
// The lines after an original program's own line when its input cannot be opened: the file as
// tried and the system's reason, why the program's extension was not added where the name with
// it exists, and what the file under the name as typed holds where it is of another kind.

#include <string>
#include <string_view>

#include "format/file_kind.h"

namespace zm::format {

// How a program derives its input's name from the name typed.
struct input_name_rule {
  std::string_view extension;  // ".ZM", added to the name typed unless it holds mark
  std::string_view mark;       // "." for WFIX
  std::string_view rule;       // "WFIX adds .ZM only to a name without a dot"
  model_kind reads;            // the kind the program reads itself, never named; none for ZM
  bool for_converter;          // a converter expects no ZM object: model_kind_line
};

inline constexpr input_name_rule SHOW_INPUT_RULE{
    ".ZM", ".ZM", "show adds .ZM only to a name without .ZM", model_kind::none, false};
inline constexpr input_name_rule WFIX_INPUT_RULE{
    ".ZM", ".", "WFIX adds .ZM only to a name without a dot", model_kind::none, false};
inline constexpr input_name_rule FACECONV_INPUT_RULE{
    ".DXF", ".DXF", "FACECONV adds .DXF only to a name without .DXF", model_kind::dxf, true};
inline constexpr input_name_rule TRICONV_INPUT_RULE{
    ".ASC", ".ASC", "TRICONV adds .ASC only to a name without .ASC", model_kind::asc, true};

// For tried (derived from typed under rule), which the last open of common/files.h failed to
// open: each line after a line end, "TRIED: reason" first (file_failure_line); then, where
// tried with the extension exists, why it was not added ("./CUBE.ZM exists: WFIX adds .ZM only
// to a name without a dot, and ./cube has one in its folder; type ./cube.zm"); then, where the
// name as typed is another file, of a known kind other than the program's own, what it is.
std::string missing_input_lines(const std::string& tried, std::string_view typed,
                                const input_name_rule& rule);

// The kind of model or picture that the existing file name (typed as typed) holds, and in
// path the name it was found under; none where it cannot be opened or holds no known kind.
model_kind existing_file_kind(const std::string& name, std::string_view typed, std::string& path);

}  // namespace zm::format
