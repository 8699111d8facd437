#pragma once
// The zmimport command line: [--fit N | --scale S] [--keep-origin] [--faces N] [-o OUT] INPUT

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "tools/zmimport/scale_mesh.h"

inline constexpr std::size_t MAX_FACES = 32767;  // the ZM format's limit
inline constexpr std::size_t MAX_VERTICES = 32767;

inline constexpr std::string_view IMPORT_USAGE[] = {
    "Usage: zmimport  [--fit <N> | --scale <S>] [--keep-origin] [--faces <N>] [-o <outfile>] "
    "<model>",
    "  --fit N        scale so that the largest coordinate becomes N (default 1000, 0 keeps units)",
    "  --scale S      multiply every coordinate by S instead",
    "  --keep-origin  keep the model where it is (by default its box is centred on the origin)",
    "  --faces N      simplify to at most N faces (default and most 32767)",
    "  -o NAME        the ZM file to write (default: the model's name with the extension .ZM)",
};

struct import_options {
  std::string input_name;
  std::string output_name;
  std::string output_typed;  // the output name as the user spelled it, for resolving case
  scale_choice scale;
  std::size_t max_faces = MAX_FACES;
};

enum class import_parse { run, usage, refused };

// Fills options, or says why not: usage (no arguments, --help) or refused, with problem set to
// the line to show.
import_parse parse_import_options(const std::vector<std::string>& args, import_options& options,
                                  std::string& problem);
