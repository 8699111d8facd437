// Any bytes as a model text: the kind is found, the header's counts are held to the bytes, OFF
// and STL texts are prepared, and a face count that is lowered to the face lines there are
// never rises.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "tools/zmimport/declared_counts.h"
#include "tools/zmimport/model_text.h"

using namespace zm::tools::zmimport;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  model_text_kind kind = model_text_kind_of(bytes, size);
  for (bool named_stl : {false, true}) {
    std::optional<std::string> problem = declared_counts_problem(kind, named_stl, bytes, size);
    if (problem && !problem->starts_with("the header declares ")) std::abort();
  }
  std::string text(bytes);
  if (kind == model_text_kind::off || kind == model_text_kind::ascii_stl)
    text = prepared_model_text(kind, bytes);
  std::optional<std::size_t> declared = declared_face_count(kind, text);
  if (kind == model_text_kind::off) limit_off_faces_to_lines(text);
  if (kind == model_text_kind::ply) limit_ascii_ply_faces_to_lines(text);
  std::optional<std::size_t> limited = declared_face_count(kind, text);
  if (declared && limited && *limited > *declared) std::abort();
  return 0;
}
