#pragma once
// A fresh directory for one test, removed with everything in it afterwards.

#include <string>
#include <vector>

namespace zm::test_support {

struct temp_dir {
  std::string path;

  temp_dir();
  ~temp_dir();
  temp_dir(const temp_dir&) = delete;
  temp_dir& operator=(const temp_dir&) = delete;

  std::string file(const std::string& name) const { return path + "/" + name; }
  void write(const std::string& name, const std::string& bytes) const;
  void write(const std::string& name, const std::vector<unsigned char>& bytes) const;
  std::string read(const std::string& name) const;
  bool exists(const std::string& name) const;
  // The names in the directory, sorted (hidden ones included, . and .. not).
  std::vector<std::string> entries() const;
};

std::string read_whole(const std::string& path);
std::vector<unsigned char> bytes_of(const std::string& text);

}  // namespace zm::test_support
