# Installing: cmake --install build --prefix P
#   P/bin               every program; faceconv, triconv and wfix also in lower case
#   P/share/man/man1    a manual page for each program
#   P/share/doc/<name>  README.md, and docs/ with its picture, docs/architecture.md and docs/messages.md
#   P/share/...         the desktop's files (desktop/install.cmake)
include(GNUInstallDirs)

include(${CMAKE_SOURCE_DIR}/cmake/programs.cmake)

foreach(program ${ZM_PROGRAMS})
  install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES ${CMAKE_SOURCE_DIR}/docs/man/${program}.1
          DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  if(program IN_LIST ZM_LOWER_CASE_NAMES)
    string(TOLOWER ${program} lower)
    # Relative links, made at install time under the staging root when there is one.
    install(CODE "
      set(root \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}\")
      file(CREATE_LINK ${program} \"\${root}/${CMAKE_INSTALL_BINDIR}/${lower}\" SYMBOLIC)
      file(CREATE_LINK ${program}.1 \"\${root}/${CMAKE_INSTALL_MANDIR}/man1/${lower}.1\" SYMBOLIC)
      message(STATUS \"Linking: \${root}/${CMAKE_INSTALL_BINDIR}/${lower} -> ${program}\")
    ")
  endif()
endforeach()

# The README with the pictures it shows and the documents it names, at the same relative places.
install(FILES ${CMAKE_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${CMAKE_SOURCE_DIR}/docs/zmrender-torus.png ${CMAKE_SOURCE_DIR}/docs/web-page.png
              ${CMAKE_SOURCE_DIR}/docs/desktop-thumbnails.png
              ${CMAKE_SOURCE_DIR}/docs/architecture.md
              ${CMAKE_SOURCE_DIR}/docs/messages.md DESTINATION ${CMAKE_INSTALL_DOCDIR}/docs)

# The MIME type, thumbnailer, completions and desktop entry; the Debian package.
include(${CMAKE_SOURCE_DIR}/desktop/install.cmake)
include(${CMAKE_SOURCE_DIR}/desktop/package.cmake)
