// Any bytes read as a ZM object: the reader never reads outside the input, and what it reads
// writes back to the same bytes it consumed, which is the length its counts announce. The
// recognition of other kinds of model reads only the bytes it is given.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "format/file_kind.h"
#include "format/zm.h"

using namespace zm::format;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<unsigned char> bytes(data, data + size);
  (void)not_a_zm_object_line(bytes, "F");
  zm_object object;
  if (read_zm_object(data, size, object) != zm_read_result::ok) return 0;
  std::vector<unsigned char> written = write_zm_object(object);
  if (written.size() > size || std::memcmp(written.data(), data, written.size()) != 0) std::abort();
  if (zm_announced_size(bytes) != written.size()) std::abort();
  return 0;
}
