/*
 * Upper-cases ASCII letters in a copy, by arithmetic and independent of locale.
 */
#include "common/text.h"

namespace zm::common {

std::string upper_string(std::string_view text) {
  std::string result(text);
  for (char& c : result) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return result;
}

}  // namespace zm::common
