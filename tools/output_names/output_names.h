#pragma once
// Names of the files that the new tools read and write.

#include <string>
#include <string_view>

namespace zm::tools::output_names {

// name with the extension of its last path component replaced by extension (which starts with
// its dot), or extension appended where that component has none. A leading dot (a hidden file)
// is not an extension.
std::string output_with_extension(std::string_view name, std::string_view extension);

// The ZM object a new tool reads for the name typed: upper case, with ".ZM" added where the last
// path component has no extension ("./cube" reads "./CUBE.ZM", "models/torus.zm" itself).
std::string zm_input_name(std::string_view typed);

// Why an output name is refused for a tool that writes written (as "an OBJ model") under
// extension (".obj"): its extension is one of another kind of file ("a .png name is for a PNG
// picture, not an OBJ model: name it .obj"). Empty for extension itself, for an
// extension of no kind known here and for a name without one.
std::string output_kind_problem(std::string_view name, std::string_view extension,
                                std::string_view written);

// True when the output name, resolved for writing, is the existing input file itself (also
// through another spelling or a link), so writing it would destroy what is being read.
// output_typed is the output name as the user spelled it, as for resolve_for_writing.
bool output_is_input(const std::string& output, const std::string& input,
                     std::string_view output_typed = {});

}  // namespace zm::tools::output_names
