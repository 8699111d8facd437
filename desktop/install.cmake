# The desktop's files, installed by cmake/install.cmake:
#   P/share/mime/packages   the ZM object's MIME type (update-mime-database P/share/mime)
install(FILES ${CMAKE_SOURCE_DIR}/desktop/zm-tools.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)
