#pragma once
// The memory an import may take, set as the process's address-space limit before the importer
// runs: a fixed amount for the program and the libraries, and a multiple of the input's size
// well above what the importer and the steps after it take for the most costly formats (an
// OBJ of bare faces takes some 40 times its size). Formats whose model the importer reads
// from other files too (a text glTF's buffers, say) are not held to it.

#include <optional>
#include <string>

namespace zm::tools::zmimport {

constexpr unsigned long long IMPORT_FIXED_BYTES = 1ull << 30;
constexpr unsigned long long IMPORT_BYTES_PER_INPUT_BYTE = 128;

struct memory_budget {
  unsigned long long input_bytes, limit_bytes;
};

// Sets the limit for the regular file at path and returns it, or nothing where it is not set:
// a format of several files, not a regular file, a lower limit in force already, or a sanitized
// build (its shadow memory needs the address space).
std::optional<memory_budget> limit_import_memory(const std::string& path);

}  // namespace zm::tools::zmimport
