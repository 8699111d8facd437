# The sources of zmimport's road after reading that need no file, importer or meshoptimizer:
# zmimport's libraries and the page's module (web/) both build them. A new one is named here.
set(ZM_IMPORT_ROAD_SOURCES import_triangles.cpp scale_mesh.cpp vertex_merge.cpp weld_mesh.cpp
    surface_check.cpp rounding_check.cpp collapse_edges.cpp simplify_mesh.cpp)
