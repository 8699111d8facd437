#pragma once
// Choosing between two vectors lane by lane with SSE2, for the frame's four-at-a-time stages
// and the filler's set-up.

#include "common/simd.h"

namespace zm::viewer {

#if ZM_SSE2
// yes in the lanes where mask is all ones, no where it is all zeros.
inline __m128i select_lanes(__m128i mask, __m128i yes, __m128i no) {
  return _mm_xor_si128(no, _mm_and_si128(mask, _mm_xor_si128(yes, no)));
}
#endif

}  // namespace zm::viewer
