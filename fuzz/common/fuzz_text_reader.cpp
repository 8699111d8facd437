// Any text read through a file and a small buffer must give exactly what the same text read
// from memory gives, for any mix of peek, get, read_line, next_line and skip_line: line ends split
// across buffer refills, a Ctrl-Z in any buffer and the 255-character cut included.
//   byte 0: the buffer size (1 to 255; 0 stands for 32768)
//   byte 1: the seed of the operation sequence
//   the rest: the text

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "common/files.h"
#include "common/text_reader.h"

using namespace zm::common;

namespace {

int text_file(const std::uint8_t* data, std::size_t size) {
  int fd = memfd_create("text", MFD_CLOEXEC);
  if (fd < 0) std::abort();
  for (std::size_t done = 0; done < size;) {
    ssize_t n = write(fd, data + done, size - done);
    if (n <= 0) std::abort();
    done += static_cast<std::size_t>(n);
  }
  lseek(fd, 0, SEEK_SET);
  return fd;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const std::size_t buffer_size = data[0] == 0 ? 32768 : data[0];
  std::uint32_t seed = data[1];
  const std::uint8_t* text = data + 2;
  const std::size_t text_size = size - 2;

  input_file file(text_file(text, text_size));
  text_reader from_file(file, buffer_size, error_site{0, 0});
  text_reader from_memory(std::string_view(reinterpret_cast<const char*>(text), text_size));
  std::string file_line, memory_line;
  for (std::size_t step = 0; step < 2 * text_size + 8; ++step) {
    seed = seed * 1103515245u + 12345u;
    switch ((seed >> 16) % 6) {
      case 0:
        if (from_file.peek() != from_memory.peek()) std::abort();
        break;
      case 1:
        if (from_file.get() != from_memory.get()) std::abort();
        break;
      case 2:
        if (from_file.read_line(file_line) != from_memory.read_line(memory_line)) std::abort();
        if (file_line != memory_line || file_line.size() > 255) std::abort();
        break;
      case 3:
        from_file.skip_line();
        from_memory.skip_line();
        break;
      case 4:
        if (from_file.at_end() != from_memory.at_end()) std::abort();
        break;
      case 5: {
        std::string_view file_view, memory_view;
        if (from_file.next_line(file_view) != from_memory.next_line(memory_view)) std::abort();
        if (file_view != memory_view) std::abort();
        break;
      }
    }
  }
  if (from_file.at_end() != from_memory.at_end()) std::abort();
  return 0;
}
