#pragma once
// The page's files: a page has no file system, so the file operations of common/files.h work
// on files held in memory (web_files.cpp is their implementation in the page's build). The
// page puts the file the user gave under its name; the converters write their object beside
// it, and the viewer reads it from there.

#include <string>
#include <vector>

namespace zm::common {

// Puts (or replaces) the file name with these bytes.
void web_files_put(const std::string& name, std::vector<unsigned char> bytes);
// The bytes of the file name, or nullptr when there is none.
const std::vector<unsigned char>* web_files_find(const std::string& name);

}  // namespace zm::common
