# The converters' library, all portable: the programs and the page's module (web/) both build
# it. A new source is named here alone.
set(ZM_CONVERT_SOURCES front_end.cpp decimal.cpp asc_numbers.cpp dxf_reader.cpp asc_reader.cpp
                       conversion.cpp)
