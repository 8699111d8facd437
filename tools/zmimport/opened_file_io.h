#pragma once
// The importer's file system with the input read through the opening already made, so that the
// file looked at is the file imported, whatever the name comes to name meanwhile.

#include <assimp/DefaultIOSystem.h>

#include <string>
#include <utility>

#include "common/files.h"

namespace zm::tools::zmimport {

// Serves the name main from file, each opening at its own position; file stays the caller's
// and open while the importer reads. Every other name (a material library, a buffer) is opened as
// the default file system opens it, and the directory stack and path comparison are its own.
class opened_file_io : public Assimp::DefaultIOSystem {
 public:
  opened_file_io(std::string main, const common::input_file& file)
      : main_(std::move(main)), file_(file) {}
  bool Exists(const char* name) const override;
  Assimp::IOStream* Open(const char* name, const char* mode = "rb") override;

 private:
  std::string main_;
  const common::input_file& file_;
};

}  // namespace zm::tools::zmimport
