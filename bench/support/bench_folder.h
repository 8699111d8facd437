#pragma once
// A folder of a benchmark's own for its inputs and outputs, made at first use and removed with
// what it holds at exit.

#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

namespace zm::bench {

inline const std::string& bench_folder() {
  struct temporary_folder {
    std::string path;
    temporary_folder() {
      char folder[] = "/tmp/zm_bench_XXXXXX";
      if (mkdtemp(folder) == nullptr) std::abort();
      path = folder;
    }
    ~temporary_folder() {
      std::error_code ignored;
      std::filesystem::remove_all(path, ignored);
    }
  };
  static const temporary_folder folder;
  return folder.path;
}

}  // namespace zm::bench
