# The Debian package: cpack -G DEB in the build tree (scripts/package builds one), with what
# cmake/install.cmake installs under /usr, and the package's copyright and changelog.
set(ZM_PACKAGE zm-tools)
install(FILES ${CMAKE_SOURCE_DIR}/desktop/debian/copyright
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${ZM_PACKAGE})
# Debian's changelog, compressed as dpkg's tools compress it.
execute_process(COMMAND gzip -9nc ${CMAKE_SOURCE_DIR}/desktop/debian/changelog
                OUTPUT_FILE ${CMAKE_BINARY_DIR}/changelog.gz COMMAND_ERROR_IS_FATAL ANY)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             ${CMAKE_SOURCE_DIR}/desktop/debian/changelog)
install(FILES ${CMAKE_BINARY_DIR}/changelog.gz DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${ZM_PACKAGE})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${ZM_PACKAGE})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "ZM tools developers <zm-tools@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "converters, fixer and viewer for rigid polygon objects")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "FACECONV and TRICONV convert DXF drawings and 3D Studio ASCII scenes into ZM
objects, WFIX makes an object's winding consistent and show spins it in a
window. zmrender draws show's frames without a window, zmimport brings in the
models of today's formats, zmexport writes them back out, zmsamples writes
sample models and zminfo reports on an object. The package also gives ZM
objects a MIME type, thumbnails and a viewer on the desktop, and bash and fish
completions.")
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# The dependencies from the libraries the programs link, as dpkg-shlibdeps finds them.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The manual pages compressed in the package only, as Debian's policy asks.
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_SOURCE_DIR}/desktop/compress-manual-pages.cmake)
include(CPack)
