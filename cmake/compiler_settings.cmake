# The language and flags of every build of the sources: the programs and the web page.
set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
if(NOT CMAKE_BUILD_TYPE)
  set(CMAKE_BUILD_TYPE Release)
endif()

# -ffp-contract=off: no fused multiply-add. The converters round every intermediate to a 32-bit
# float and the viewer's tables come from doubles; a fused a * b + c skips a rounding, so the
# same source would store other bytes and draw other pixels on a machine with FMA.
add_compile_options(-Wall -Wextra -Wpedantic -ffp-contract=off)
