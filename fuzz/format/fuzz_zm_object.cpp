// Any bytes read as a ZM object: the reader never reads outside the input, and what it reads
// writes back to the same bytes it consumed.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "format/zm.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  zm_object object;
  if (read_zm_object(data, size, object) != zm_read_result::ok) return 0;
  std::vector<unsigned char> written = write_zm_object(object);
  if (written.size() > size || std::memcmp(written.data(), data, written.size()) != 0) std::abort();
  return 0;
}
