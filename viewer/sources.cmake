# The viewer's logic that needs no files, terminal or window, and no processor's own
# instructions: viewer_core and the page's module (web/) both build it. A new portable source
# is named here alone.
set(ZM_VIEWER_PORTABLE_SOURCES
  load_object.cpp
  geometry.cpp
  visibility.cpp
  phong.cpp
  rasterizer.cpp
  processor_paths.cpp
  fill_any_corners.cpp
  span_rows_plain.cpp
  frame_loop.cpp
  data_file_name.cpp
)
