#pragma once
// Opening, reading and writing whole files, with names resolved ignoring case. Every failure
// comes back as the run-time error number that the programs report (2, 3, 5, 100, 101).

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// Opens name for reading. Returns the descriptor, or -1 with error_number set.
int open_input(const std::string& name, int& error_number, std::string_view typed = {});

// Reads the rest of an open file into bytes. Returns 0 or the error number.
int read_all(int fd, std::vector<unsigned char>& bytes);

// Opens and reads the whole named file. Returns 0 or the error number.
int read_file(const std::string& name, std::vector<unsigned char>& bytes,
              std::string_view typed = {});

// Writes bytes as the file name, atomically: into a temporary file in the target's directory,
// flushed, then renamed over the target. On any failure the target is as it was and no
// temporary file remains. An existing target keeps its permissions. A target that is a
// device or a pipe (a null device, a terminal, a FIFO) is written into directly instead, so
// that the node itself is never replaced. Returns 0 or the error number.
int write_file_atomically(const std::string& name, const void* bytes, std::size_t size,
                          std::string_view typed = {});
inline int write_file_atomically(const std::string& name, const std::vector<unsigned char>& bytes,
                                 std::string_view typed = {}) {
  return write_file_atomically(name, bytes.data(), bytes.size(), typed);
}
