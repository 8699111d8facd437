#pragma once
// The one switch of the vector code built into the programs. ZM_SSE2 is 1 where the four-lane
// paths written with SSE2 are compiled (x86-64), 0 where only the plain code is: another
// processor, the page's WebAssembly, or a tree configured with ZM_VECTOR_PATHS=OFF (which
// defines ZM_PLAIN_ONLY), built to compare every path against the plain one.

#if defined(__SSE2__) && !defined(ZM_PLAIN_ONLY)
#define ZM_SSE2 1
#else
#define ZM_SSE2 0
#endif
