#pragma once
// The one switch of the vector code built into the programs. ZM_SSE2 is 1 where the four-lane
// paths written with SSE2 are compiled: on x86-64 with the processor's own intrinsics, and in
// the page's WebAssembly built with SIMD128, where SIMDe gives the same intrinsics, lane for
// lane and bit for bit. It is 0 where only the plain code is: another processor, or a tree
// configured with ZM_VECTOR_PATHS=OFF (which defines ZM_PLAIN_ONLY), built to compare every
// path against the plain one.

#if (defined(__SSE2__) || defined(__wasm_simd128__)) && !defined(ZM_PLAIN_ONLY)
#define ZM_SSE2 1
#else
#define ZM_SSE2 0
#endif

#if ZM_SSE2 && defined(__SSE2__)
#include <emmintrin.h>
#elif ZM_SSE2
#define SIMDE_ENABLE_NATIVE_ALIASES
#include <simde/x86/sse2.h>
// SIMD128 has the sign-bit masks as instructions of their own.
#undef _mm_movemask_epi8
#define _mm_movemask_epi8(a) wasm_i8x16_bitmask(a)
#undef _mm_movemask_ps
#define _mm_movemask_ps(a) wasm_i32x4_bitmask(a)
#endif
