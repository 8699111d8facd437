#pragma once
// The zmimport command line, on the tools' shared parser (tools/command_line):
//   zmimport [--fit N | --scale S] [--keep-origin] [--faces N] [--no-distance-vertex]
//            [--verbose] [-o OUT] INPUT

#include <cstddef>
#include <string>

#include "tools/zmimport/scale_mesh.h"

namespace zm::tools::zmimport {

inline constexpr std::size_t MAX_FACES = 32767;  // the ZM format's limit
inline constexpr std::size_t MAX_VERTICES = 32767;

struct import_options {
  std::string input_name;
  std::string output_name;
  std::string output_typed;  // the output name as the user spelled it, for resolving case
  scale_choice scale;
  std::size_t max_faces = MAX_FACES;
  bool distance_vertex = true;  // a vertex of no face at the outer radius, for show's distance
  bool verbose = false;         // the importer's own log to standard error
};

// Parses the arguments into options; without -o the output is the model's name with the
// extension .ZM, upper-cased like the converters' derived names. --help and --version end the
// program with status 0, a mistake with one line and status 1.
void parse_import_options(int argc, char** argv, import_options& options);

}  // namespace zm::tools::zmimport
