# Run by CPack over the staged files of the .deb: the package says that it is one, so the app
# takes its updates as .debs. A copy that `cmake --install` put into a prefix has no such file.
if(CPACK_GENERATOR STREQUAL "DEB")
  file(WRITE "${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}/share/kelto/installed-from"
       "deb\n")
endif()
