# add_subfolders(): adds every subfolder of the current folder that has a CMakeLists.txt, so
# that each part (a program's tests, a tool, a benchmark) comes with its folder alone.
function(add_subfolders)
  file(GLOB parts LIST_DIRECTORIES true ${CMAKE_CURRENT_SOURCE_DIR}/*)
  foreach(part ${parts})
    if(IS_DIRECTORY ${part} AND EXISTS ${part}/CMakeLists.txt)
      add_subdirectory(${part})
    endif()
  endforeach()
endfunction()
