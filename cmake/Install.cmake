# What `cmake --install` puts where, and the Debian package `cpack -G DEB` makes of it.
include(GNUInstallDirs)

foreach(program kelto kelto-data kelto-devserver)
  if(TARGET ${program})
    install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  endif()
endforeach()

# The program looks for <prefix>/share/kelto/resources beside its own bin folder; the spoken
# voice clips go into the same folder as the built-in resources.
set(KELTO_SHARE ${CMAKE_INSTALL_DATADIR}/kelto/resources)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/resources/ DESTINATION ${KELTO_SHARE})
install(DIRECTORY ${CMAKE_BINARY_DIR}/resources-gen/ DESTINATION ${KELTO_SHARE}
        PATTERN ".stamp" EXCLUDE)

install(FILES ${CMAKE_SOURCE_DIR}/packaging/org.kelto.Kelto.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/org.kelto.Kelto.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/org.kelto.Kelto.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

set(CPACK_PACKAGE_NAME kelto)
set(CPACK_PACKAGE_VENDOR "Kelto")
set(CPACK_PACKAGE_CONTACT "Kelto <kelto@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "青岚: a companion who keeps your schedule")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
# The libraries the programs link come from dpkg-shlibdeps; what they open by name at run time
# (the text and colour emoji fonts, the icon font) is listed here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-noto-cjk, fonts-noto-color-emoji, fonts-material-design-icons-iconfont")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_SOURCE_DIR}/cmake/DebMarker.cmake)
include(CPack)
