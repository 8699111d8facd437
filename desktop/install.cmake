# The desktop's files, installed by cmake/install.cmake:
#   P/share/mime/packages   the ZM object's MIME type (update-mime-database P/share/mime)
#   P/share/thumbnailers    zmrender --thumbnail for ZM objects and the models it imports
#   P/share/applications    show for ZM objects, in no menu (update-desktop-database)
#   P/share/bash-completion/completions/NAME, P/share/fish/vendor_completions.d/NAME.fish
#                           completions for each program, loaded by its name, and
#   P/share/fish/vendor_functions.d   the function the fish ones share
install(FILES ${CMAKE_SOURCE_DIR}/desktop/zm-tools.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)
install(FILES ${CMAKE_SOURCE_DIR}/desktop/zm.thumbnailer DESTINATION ${CMAKE_INSTALL_DATADIR}/thumbnailers)
install(FILES ${CMAKE_SOURCE_DIR}/desktop/zm-show.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

include(${CMAKE_SOURCE_DIR}/cmake/programs.cmake)
foreach(program ${ZM_PROGRAMS})
  set(names ${program})
  if(program IN_LIST ZM_LOWER_CASE_NAMES)
    string(TOLOWER ${program} lower)
    list(APPEND names ${lower})
  endif()
  foreach(name ${names})
    # One script for all, under each name that bash-completion looks for.
    install(FILES ${CMAKE_SOURCE_DIR}/desktop/completions/zm-tools.bash
            DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME ${name})
    install(FILES ${CMAKE_SOURCE_DIR}/desktop/completions/fish/${program}.fish
            DESTINATION ${CMAKE_INSTALL_DATADIR}/fish/vendor_completions.d RENAME ${name}.fish)
  endforeach()
endforeach()
# The function the fish completions share, loaded by fish when one first calls it.
install(FILES ${CMAKE_SOURCE_DIR}/desktop/completions/fish/functions/__zm_tools_files.fish
        DESTINATION ${CMAKE_INSTALL_DATADIR}/fish/vendor_functions.d)
