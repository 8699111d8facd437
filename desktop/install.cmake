# The desktop's files, installed by cmake/install.cmake:
#   P/share/mime/packages   the ZM object's MIME type (update-mime-database P/share/mime)
#   P/share/thumbnailers    zmrender --thumbnail for ZM objects and the models it imports
install(FILES ${CMAKE_SOURCE_DIR}/desktop/zm-tools.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)
install(FILES ${CMAKE_SOURCE_DIR}/desktop/zm.thumbnailer DESTINATION ${CMAKE_INSTALL_DATADIR}/thumbnailers)
