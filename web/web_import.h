#pragma once
// zmimport's run in the page: the page's readers give a model's triangles, and the module takes
// them down zmimport's road after reading (tools/zmimport/import_triangles.h), from the same
// sources, with its lines; the object is written to the page's files as zmimport writes it.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace zm::web {

struct imported_names {
  std::string output_name;   // the object's name, as zmimport derives it (TORUS.ZM)
  std::string output_typed;  // as typed, before upper-casing
};

// What the readers found in the file beyond its triangles, for zmimport's report.
struct model_notes {
  bool vertex_colours = false;
  std::size_t materials = 0;  // named ones
  std::size_t textures = 0;
};

// Imports the triangles of the model typed (x, y, z of each position; three indices into them a
// face) as zmimport imports the file with its defaults, and writes the object under zmimport's
// name for it. A model that cannot be imported ends the run as it ends zmimport.
imported_names web_import(const std::string& typed, const std::vector<float>& positions,
                          const std::vector<std::uint32_t>& indices, const model_notes& found);

}  // namespace zm::web
