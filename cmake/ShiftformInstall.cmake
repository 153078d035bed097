# Installed like a Linux game: the binary in bin/, the game's data in share/shiftform/ (the
# binary finds it there from its own folder), the desktop entry, icons, AppStream metadata and the
# manual page in their standard places; and a Debian package of all of it (scripts/package).
include(GNUInstallDirs)

set(SHIFTFORM_APP_ID "com.shiftform.Shiftform")
set(SHIFTFORM_DIST "${PROJECT_SOURCE_DIR}/dist/linux")

configure_file("${SHIFTFORM_DIST}/${SHIFTFORM_APP_ID}.metainfo.xml.in"
  "${PROJECT_BINARY_DIR}/dist/${SHIFTFORM_APP_ID}.metainfo.xml" @ONLY)
configure_file("${SHIFTFORM_DIST}/shiftform.6" "${PROJECT_BINARY_DIR}/dist/shiftform.6" @ONLY)

install(TARGETS shiftform RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
install(DIRECTORY "${PROJECT_SOURCE_DIR}/data/" DESTINATION "${CMAKE_INSTALL_DATADIR}/shiftform")
install(FILES "${SHIFTFORM_DIST}/${SHIFTFORM_APP_ID}.desktop" DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
install(FILES "${PROJECT_BINARY_DIR}/dist/${SHIFTFORM_APP_ID}.metainfo.xml"
  DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")
install(FILES "${SHIFTFORM_DIST}/icons/${SHIFTFORM_APP_ID}.svg"
  DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps")
foreach(size 48 64 128 256)
  install(FILES "${SHIFTFORM_DIST}/icons/${SHIFTFORM_APP_ID}-${size}.png"
    DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps" RENAME "${SHIFTFORM_APP_ID}.png")
endforeach()
# Debian keeps manual pages compressed (and man reads them so).
find_program(SHIFTFORM_GZIP gzip REQUIRED)
add_custom_command(OUTPUT "${PROJECT_BINARY_DIR}/dist/shiftform.6.gz"
  COMMAND "${SHIFTFORM_GZIP}" -9 -n -c "${PROJECT_BINARY_DIR}/dist/shiftform.6" > "${PROJECT_BINARY_DIR}/dist/shiftform.6.gz"
  DEPENDS "${PROJECT_BINARY_DIR}/dist/shiftform.6" VERBATIM)
add_custom_target(shiftform_manpage ALL DEPENDS "${PROJECT_BINARY_DIR}/dist/shiftform.6.gz")
add_dependencies(shiftform shiftform_manpage)
install(FILES "${PROJECT_BINARY_DIR}/dist/shiftform.6.gz" DESTINATION "${CMAKE_INSTALL_MANDIR}/man6")

set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGE_NAME "shiftform")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_VENDOR "Shiftform Games")
set(CPACK_PACKAGE_CONTACT "Shiftform Games <games@shiftform.example.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "3D action game: a transforming robot fights its way through a city")
set(CPACK_PACKAGE_DESCRIPTION
  "Drive a robot that walks, turns into a road car and takes off as a flying car, and clear each
level of enemy robots and drones before its timer runs out.")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_DEBIAN_FILE_NAME "DEB-DEFAULT")
set(CPACK_DEBIAN_PACKAGE_SECTION "games")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Fonts and the GL driver are loaded at run time, so dpkg-shlibdeps cannot see them.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, libgl1-mesa-dri")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
set(CPACK_STRIP_FILES ON)
include(CPack)
