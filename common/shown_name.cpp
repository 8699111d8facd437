/*
 * Copies a name byte by byte, replacing control bytes with printable escapes.
 */
#include "common/shown_name.h"

namespace zm::common {

std::string shown_name(std::string_view name) {
  static constexpr char HEX[] = "0123456789abcdef";
  std::string shown;
  shown.reserve(name.size());
  for (char c : name) {
    // Where char is signed, a byte above 127 would compare as negative and be escaped without
    // this.
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 32 && byte != 127) {
      shown += c;
    } else if (c == '\n') {
      shown += "\\n";
    } else if (c == '\r') {
      shown += "\\r";
    } else if (c == '\t') {
      shown += "\\t";
    } else {
      shown += "\\x";
      shown += HEX[byte >> 4];
      shown += HEX[byte & 15];
    }
  }
  return shown;
}

}  // namespace zm::common
