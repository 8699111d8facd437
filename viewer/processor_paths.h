#pragma once
// The one choice of the processor's path for each of the frame's stages, made once at start-up:
// the fastest path this build and processor have, or the plain path of every stage where the
// environment has ZM_PLAIN=1 (to isolate a fault, and for the tests). Every path of a stage
// gives the same results as its plain path, bit for bit.

namespace zm::viewer {

// plain: portable C++, built everywhere. sse2: four lanes, built on x86-64 and in the page
// (common/simd.h). avx2: eight lanes, built on x86-64 with ZM_AVX2 and used only where the
// processor has AVX2.
enum class path { plain, sse2, avx2 };

// The path of each stage. Culling and projection have all three; gathering and sorting plain and
// SSE2; the span set-up (triangles one by one, four or eight at a time) all three, eight only with
// the AVX2 writer (they are one AVX2 function); the span writer plain and AVX2.
struct processor_paths {
  path cull, project, gather, sort, span_set_up, span_writer;
  bool operator==(const processor_paths&) const = default;
};

inline constexpr processor_paths PLAIN_PATHS{path::plain, path::plain, path::plain,
                                             path::plain, path::plain, path::plain};

// The fastest path of each stage that this build and processor have.
processor_paths best_paths();

// The paths for the environment's ZM_PLAIN (null where it is unset): PLAIN_PATHS where it is
// "1", best_paths() otherwise.
processor_paths paths_for(const char* zm_plain);

// Whether this build and processor can run paths (each stage a path it has, the eight-lane
// set-up only with the AVX2 writer).
bool can_run(const processor_paths& paths);

// The paths in use: paths_for(ZM_PLAIN) from start-up on (PLAIN_PATHS before), or the last
// that use_paths took.
extern processor_paths chosen_paths;
inline const processor_paths& current_paths() { return chosen_paths; }

// Uses paths from now on where can_run(paths) (tests and benchmarks compare them); returns
// whether it does.
bool use_paths(const processor_paths& paths);

}  // namespace zm::viewer
