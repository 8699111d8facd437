# The sources of common/ that need no files, terminal or window: the programs' library and the
# page's module (web/) both build them. A new portable source is named here alone.
set(ZM_COMMON_PORTABLE_SOURCES text.cpp text_reader.cpp runtime_error.cpp console.cpp
  shown_name.cpp arguments.cpp)
