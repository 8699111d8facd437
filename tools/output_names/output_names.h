#pragma once
// Names of the files that zmimport and zmexport write.

#include <string>
#include <string_view>

namespace zm::tools::output_names {

// name with the extension of its last path component replaced by extension (which starts with
// its dot), or extension appended where that component has none. A leading dot (a hidden file)
// is not an extension.
std::string output_with_extension(std::string_view name, std::string_view extension);

// True when the output name, resolved for writing, is the existing input file itself (also
// through another spelling or a link), so writing it would destroy what is being read.
// output_typed is the output name as the user spelled it, as for resolve_for_writing.
bool output_is_input(const std::string& output, const std::string& input,
                     std::string_view output_typed = {});

}  // namespace zm::tools::output_names
