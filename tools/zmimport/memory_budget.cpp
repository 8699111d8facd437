#include "tools/zmimport/memory_budget.h"

#include <sys/resource.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <limits>

namespace zm::tools::zmimport {

#ifndef ZM_ADDRESS_SANITIZER
namespace {

// The formats whose models the importer reads from other files too: a text glTF's buffers,
// the objects of an Irrlicht or LightWave scene, an Unreal model's data file, an MD5 mesh's
// animation, an Ogre mesh's skeleton.
bool model_in_other_files(const std::string& path) {
  std::string extension = std::filesystem::path(path).extension().string();
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (const char* known : {".gltf", ".irr", ".lws", ".3d", ".md5mesh", ".xml"})
    if (extension == known) return true;
  return false;
}

}  // namespace
#endif

std::optional<memory_budget> limit_import_memory(const std::string& path) {
#ifdef ZM_ADDRESS_SANITIZER
  (void)path;
  return std::nullopt;
#else
  std::error_code error;
  if (model_in_other_files(path) || !std::filesystem::is_regular_file(path, error))
    return std::nullopt;
  unsigned long long size = std::filesystem::file_size(path, error);
  if (error) return std::nullopt;
  constexpr auto MOST = std::numeric_limits<unsigned long long>::max();
  unsigned long long budget = size > (MOST - IMPORT_FIXED_BYTES) / IMPORT_BYTES_PER_INPUT_BYTE
                                  ? MOST
                                  : IMPORT_FIXED_BYTES + size * IMPORT_BYTES_PER_INPUT_BYTE;
  rlimit limit{};
  if (getrlimit(RLIMIT_AS, &limit) != 0) return std::nullopt;
  if (limit.rlim_cur != RLIM_INFINITY && limit.rlim_cur <= budget) return std::nullopt;
  limit.rlim_cur = static_cast<rlim_t>(budget);
  if (setrlimit(RLIMIT_AS, &limit) != 0) return std::nullopt;
  return memory_budget{size, budget};
#endif
}

}  // namespace zm::tools::zmimport
