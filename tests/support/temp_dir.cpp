/*
 * Makes a uniquely named directory, turns short names into paths inside it for reading and
 * writing, and deletes the whole tree in the destructor. File contents pass through in binary
 * mode, so bytes come back as they were written.
 */
#include "tests/support/temp_dir.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace zm::test_support {

temp_dir::temp_dir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "zmtest.XXXXXX").string();
  // mkdtemp replaces the six X characters in place, so pattern holds the real path afterwards.
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path = pattern;
}

temp_dir::~temp_dir() {
  // Errors go into ec, since an exception leaving a destructor would end the program.
  std::error_code ec;
  // A test may have made parts read-only; give the owner access back before removing.
  for (auto it = std::filesystem::recursive_directory_iterator(path, ec);
       it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    // The iterator yields a directory before it descends into it, so access given here takes
    // effect in time for the next increment.
    std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ec);
  }
  std::filesystem::permissions(path, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, ec);
  std::filesystem::remove_all(path, ec);
}

void temp_dir::write(const std::string& name, const std::string& bytes) const {
  // An existing file of this name is replaced, not appended to.
  std::ofstream out(file(name), std::ios::binary);
  out << bytes;
}

void temp_dir::write(const std::string& name, const std::vector<unsigned char>& bytes) const {
  write(name, std::string(bytes.begin(), bytes.end()));
}

std::string temp_dir::read(const std::string& name) const { return read_whole(file(name)); }

bool temp_dir::exists(const std::string& name) const { return std::filesystem::exists(file(name)); }

std::vector<std::string> temp_dir::entries() const {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(path))
    names.push_back(e.path().filename());
  // The directory iterator promises no order, so sorting lets tests compare the list with a fixed
  // one.
  std::sort(names.begin(), names.end());
  return names;
}

std::string read_whole(const std::string& path) {
  // A file that cannot be opened gives an empty string, just like an empty file.
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::vector<unsigned char> bytes_of(const std::string& text) {
  return std::vector<unsigned char>(text.begin(), text.end());
}

}  // namespace zm::test_support
