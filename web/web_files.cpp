// common/files.h for the page: every file lives in memory under its name, exactly as given
// (the page derives the names the programs would use, so no case needs ignoring). Opening a
// name that is not there fails with error 2, as a missing file does; writing a file replaces
// it at once, which is atomic by construction. A descriptor is an index into the table of
// open files.

#include "web/web_files.h"

#include <algorithm>
#include <cstring>
#include <map>

#include "common/files.h"
#include "common/runtime_error.h"

namespace zm::common {

namespace {

struct open_file {
  const std::vector<unsigned char>* bytes = nullptr;  // nullptr: the slot is free
  std::size_t position = 0;
};

std::map<std::string, std::vector<unsigned char>>& files() {
  static std::map<std::string, std::vector<unsigned char>> f;
  return f;
}

std::vector<open_file>& open_files() {
  static std::vector<open_file> table;
  return table;
}

open_file* slot(int fd) {
  std::vector<open_file>& table = open_files();
  if (fd < 0 || static_cast<std::size_t>(fd) >= table.size()) return nullptr;
  open_file& f = table[static_cast<std::size_t>(fd)];
  return f.bytes ? &f : nullptr;
}

// Up to size bytes from the file's position on: the count, 0 at its end, -1 for no file.
ssize_t read_from(int fd, void* buffer, std::size_t size) {
  open_file* f = slot(fd);
  if (!f) return -1;
  const std::size_t n = std::min(size, f->bytes->size() - f->position);
  if (n != 0) std::memcpy(buffer, f->bytes->data() + f->position, n);
  f->position += n;
  return static_cast<ssize_t>(n);
}

std::string last_failure;  // file_failure_line

}  // namespace

const std::string& file_failure_line() { return last_failure; }

const std::string& file_failure_reason() {
  static const std::string none, missing = "No such file or directory";
  return last_failure.empty() ? none : missing;
}

void web_files_put(const std::string& name, std::vector<unsigned char> bytes) {
  files()[name] = std::move(bytes);
}

const std::vector<unsigned char>* web_files_find(const std::string& name) {
  auto found = files().find(name);
  return found == files().end() ? nullptr : &found->second;
}

void input_file::close() {
  if (open_file* f = slot(fd_)) *f = open_file{};
  fd_ = -1;
  looked_at_.clear();
  looked_at_next_ = 0;
}

ssize_t input_file::read_some(void* buffer, std::size_t size) {
  if (looked_at_next_ < looked_at_.size()) {
    const std::size_t n = std::min(size, looked_at_.size() - looked_at_next_);
    std::memcpy(buffer, looked_at_.data() + looked_at_next_, n);
    looked_at_next_ += n;
    return static_cast<ssize_t>(n);
  }
  return read_from(fd_, buffer, size);
}

long long input_file::size() const {
  const open_file* f = slot(fd_);
  return f ? static_cast<long long>(f->bytes->size()) : -1;
}

int input_file::read_all(std::vector<unsigned char>& bytes) {
  bytes.assign(looked_at_.begin() + static_cast<std::ptrdiff_t>(looked_at_next_), looked_at_.end());
  looked_at_next_ = looked_at_.size();
  open_file* f = slot(fd_);
  if (!f) return 100;
  bytes.insert(bytes.end(), f->bytes->begin() + static_cast<std::ptrdiff_t>(f->position),
               f->bytes->end());
  f->position = f->bytes->size();
  return 0;
}

int input_file::first_bytes(std::size_t count, std::vector<unsigned char>& bytes) {
  looked_at_.erase(looked_at_.begin(),
                   looked_at_.begin() + static_cast<std::ptrdiff_t>(looked_at_next_));
  looked_at_next_ = 0;
  if (looked_at_.size() < count) {
    const std::size_t had = looked_at_.size();
    looked_at_.resize(count);
    const ssize_t n = read_from(fd_, looked_at_.data() + had, count - had);
    looked_at_.resize(had + (n > 0 ? static_cast<std::size_t>(n) : 0));
    if (n < 0) return 100;
  }
  bytes.assign(looked_at_.begin(), looked_at_.begin() + static_cast<std::ptrdiff_t>(
                                                            std::min(count, looked_at_.size())));
  return 0;
}

input_file open_input(const std::string& name, int& error_number, std::string_view /*typed*/) {
  const std::vector<unsigned char>* bytes = web_files_find(name);
  if (!bytes) {
    last_failure = failure_line(name, "No such file or directory");
    error_number = 2;
    return input_file{};
  }
  last_failure.clear();
  std::vector<open_file>& table = open_files();
  auto free_slot = std::find_if(table.begin(), table.end(),
                                [](const open_file& f) { return f.bytes == nullptr; });
  if (free_slot == table.end()) free_slot = table.insert(table.end(), open_file{});
  *free_slot = open_file{bytes, 0};
  error_number = 0;
  input_file file(static_cast<int>(free_slot - table.begin()));
  file.set_path(name);
  return file;
}

input_file open_entry(const std::string& name, int& error_number, std::string_view typed) {
  return open_input(name, error_number, typed);
}

// The page's files are all regular: a look is an open that keeps the last failure.
input_file open_for_a_look(const std::string& name, std::string_view typed) {
  if (!web_files_find(name)) return input_file{};
  const std::string failure = last_failure;
  int error = 0;
  input_file file = open_input(name, error, typed);
  last_failure = failure;
  return file;
}

int read_file(const std::string& name, std::vector<unsigned char>& bytes, std::string_view typed) {
  int error = 0;
  input_file file = open_input(name, error, typed);
  if (!file.is_open()) return error;
  return file.read_all(bytes);
}

bool same_file(const std::string& a, const std::string& b, std::string_view /*a_typed*/,
               std::string_view /*b_typed*/) {
  return a == b && web_files_find(a) != nullptr;
}

void make_directories(const std::string& /*path*/) {}

int write_file_atomically(const std::string& name, const void* bytes, std::size_t size,
                          std::string_view /*typed*/) {
  if (name.empty()) return 2;
  const auto* first = static_cast<const unsigned char*>(bytes);
  web_files_put(name, std::vector<unsigned char>(first, first + size));
  return 0;
}

}  // namespace zm::common
