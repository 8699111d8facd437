# The web page (web/): built with the WebAssembly toolchain as a project of its own into
# build/web/, and tested in headless chromium (tests/web). ZM_WEB=AUTO builds it in a plain
# tree where the toolchain is installed; ON requires it; OFF leaves it out. Sanitizer and fuzz
# trees leave it out under AUTO: the page is not instrumented, and the plain tree tests it.
# The native build never needs it.
set(ZM_WEB AUTO CACHE STRING "Build the web page: ON, OFF or AUTO (where the toolchain is found)")
set(ZM_WEB_OUTPUT ${CMAKE_BINARY_DIR}/web)
set(ZM_WEB_BUILT OFF)
set(ZM_WEB_LEFT_OUT "")

# Debian's wasm32-wasi C library and C++ library, with clang, its linker and its builtins, and
# SIMDe's headers for the SSE2 paths over WebAssembly SIMD.
find_program(ZM_WASM_CLANGXX NAMES clang++-14 clang++)
find_program(ZM_WASM_LD NAMES wasm-ld-14 wasm-ld)
find_file(ZM_WASI_LIBC NAMES libc.a PATHS /usr/lib/wasm32-wasi NO_DEFAULT_PATH)
find_file(ZM_WASI_LIBCXX NAMES libc++.a PATHS /usr/lib/wasm32-wasi NO_DEFAULT_PATH)
file(GLOB ZM_WASI_BUILTINS /usr/lib/llvm-14/lib/clang/*/lib/wasi/libclang_rt.builtins-wasm32.a)
find_path(ZM_SIMDE_DIR simde/x86/sse2.h)
# node and the npm packages of web/package-lock.json, for the page's model readers.
find_program(ZM_NODE node)
set(ZM_WEB_NPM_PACKAGES OFF)
if(EXISTS ${CMAKE_SOURCE_DIR}/web/node_modules/esbuild AND EXISTS
   ${CMAKE_SOURCE_DIR}/web/node_modules/three)
  set(ZM_WEB_NPM_PACKAGES ON)
endif()
set(toolchain_found OFF)
if(ZM_WASM_CLANGXX AND ZM_WASM_LD AND ZM_WASI_LIBC AND ZM_WASI_LIBCXX AND ZM_WASI_BUILTINS AND
   ZM_SIMDE_DIR AND ZM_NODE AND ZM_WEB_NPM_PACKAGES)
  set(toolchain_found ON)
endif()

if(ZM_WEB STREQUAL "OFF")
  set(ZM_WEB_LEFT_OUT "ZM_WEB=OFF")
elseif(ZM_WEB STREQUAL "ON")
  if(NOT toolchain_found)
    message(FATAL_ERROR "ZM_WEB=ON: the WebAssembly toolchain is missing (scripts/install-packages)")
  endif()
  set(ZM_WEB_BUILT ON)
elseif(ZM_SANITIZE OR ZM_FUZZ)
  set(ZM_WEB_LEFT_OUT "a sanitizer or fuzz tree; the plain tree builds and tests the page")
elseif(NOT toolchain_found)
  set(ZM_WEB_LEFT_OUT "no WebAssembly toolchain: scripts/install-packages installs it")
else()
  set(ZM_WEB_BUILT ON)
endif()
if(NOT ZM_WEB_BUILT)
  message(STATUS "The web page is left out: ${ZM_WEB_LEFT_OUT}")
endif()

if(ZM_WEB_BUILT)
  include(ExternalProject)
  ExternalProject_Add(web_page
    SOURCE_DIR ${CMAKE_SOURCE_DIR}/web
    BINARY_DIR ${CMAKE_BINARY_DIR}/web-wasm
    CMAKE_ARGS -DCMAKE_TOOLCHAIN_FILE=${CMAKE_SOURCE_DIR}/cmake/wasm32-wasi.cmake
               -DCMAKE_BUILD_TYPE=Release -DZM_WEB_OUTPUT=${ZM_WEB_OUTPUT}
               -DZM_SIMDE_DIR=${ZM_SIMDE_DIR}
    BUILD_ALWAYS ON
    INSTALL_COMMAND ""
    USES_TERMINAL_BUILD ON)
endif()
