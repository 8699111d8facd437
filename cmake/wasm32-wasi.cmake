# Cross-compiling the page (web/) to WebAssembly with Debian's clang, wasi-libc and libc++ for
# wasm32-wasi: cmake -DCMAKE_TOOLCHAIN_FILE=cmake/wasm32-wasi.cmake -S web -B build/web-wasm
set(CMAKE_SYSTEM_NAME Generic)  # WebAssembly with WASI: no operating system CMake knows
set(CMAKE_SYSTEM_PROCESSOR wasm32)
set(triple wasm32-wasi)

find_program(ZM_WASM_CLANG NAMES clang-14 clang REQUIRED)
find_program(ZM_WASM_CLANGXX NAMES clang++-14 clang++ REQUIRED)
set(CMAKE_C_COMPILER ${ZM_WASM_CLANG})
set(CMAKE_CXX_COMPILER ${ZM_WASM_CLANGXX})
set(CMAKE_C_COMPILER_TARGET ${triple})
set(CMAKE_CXX_COMPILER_TARGET ${triple})

# The compiler checks link a program; a reactor module needs no main.
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)
