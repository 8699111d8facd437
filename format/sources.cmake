# The sources of format/, all portable: the programs' libraries and the page's module (web/)
# both build them. A new source is named here alone.
set(ZM_FORMAT_SOURCES zm.cpp file_kind.cpp missing_input.cpp zm_file.cpp)
set(ZM_MESH_SOURCES face_normals.cpp mesh_writer.cpp vertex_index.cpp)
set(ZM_SHAPES_SOURCES sample_shapes.cpp shape_objects.cpp)
