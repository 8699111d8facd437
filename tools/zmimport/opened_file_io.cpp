#include "tools/zmimport/opened_file_io.h"

#include <assimp/IOStream.hpp>

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace zm::tools::zmimport {

using namespace zm::common;

namespace {

long long size_of(const input_file& file) { return std::max(file.size(), 0LL); }

// A read-only stream on an open file, read at its own position so that the file's and the
// other streams' are left alone. It reads, seeks and tells as a C stream does.
class opened_stream : public Assimp::IOStream {
 public:
  explicit opened_stream(const input_file& file) : file_(file), size_(size_of(file)) {}

  size_t Read(void* buffer, size_t size, size_t count) override {
    if (size == 0 || count == 0 || count > SIZE_MAX / size) return 0;
    auto* out = static_cast<unsigned char*>(buffer);
    std::size_t want = size * count, got = 0;
    while (got < want) {
      ssize_t n = file_.read_at(position_ + static_cast<long long>(got), out + got, want - got);
      if (n <= 0) break;
      got += static_cast<std::size_t>(n);
    }
    position_ += static_cast<long long>(got);
    return got / size;
  }
  size_t Write(const void*, size_t, size_t) override { return 0; }
  // The offset is taken as a signed long, as the default stream hands it to fseek.
  aiReturn Seek(size_t offset, aiOrigin origin) override {
    long long base = 0;
    if (origin == aiOrigin_CUR)
      base = position_;
    else if (origin == aiOrigin_END)
      base = size_of(file_);
    else if (origin != aiOrigin_SET)
      return aiReturn_FAILURE;
    long long to = 0;
    if (__builtin_add_overflow(base, static_cast<long>(offset), &to) || to < 0)
      return aiReturn_FAILURE;
    position_ = to;
    return aiReturn_SUCCESS;
  }
  size_t Tell() const override { return static_cast<size_t>(position_); }
  size_t FileSize() const override { return static_cast<size_t>(size_); }
  void Flush() override {}

 private:
  const input_file& file_;
  long long size_;
  long long position_ = 0;
};

bool reads_only(const char* mode) { return std::strpbrk(mode, "wa+") == nullptr; }

}  // namespace

bool opened_file_io::Exists(const char* name) const {
  return main_ == name || DefaultIOSystem::Exists(name);
}

Assimp::IOStream* opened_file_io::Open(const char* name, const char* mode) {
  if (main_ == name && reads_only(mode)) return new opened_stream(file_);
  return DefaultIOSystem::Open(name, mode);
}

}  // namespace zm::tools::zmimport
