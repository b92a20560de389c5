# The installed layout (make install; make package builds a .deb from the same rules):
#   <prefix>/bin/tarnwick, <prefix>/bin/twpipe          the programs people and scripts start
#   <prefix>/libexec/tarnwick/tarnwick-window           the window, started by tarnwick
#   <prefix>/share/tarnwick/                            the resources (free pack, templates, typesetter)
#   <prefix>/share/applications, metainfo, icons        the desktop's own entries
include(GNUInstallDirs)
set(TW_APP_ID com.tarnwick.desktop)
set(_tw_share ${CMAKE_CURRENT_LIST_DIR})
set(_tw_icons ${CMAKE_CURRENT_LIST_DIR}/../icons)

configure_file(${_tw_share}/${TW_APP_ID}.metainfo.xml.in ${CMAKE_CURRENT_BINARY_DIR}/${TW_APP_ID}.metainfo.xml @ONLY)

install(TARGETS tarnwick twpipe RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS tarnwick-window RUNTIME DESTINATION ${CMAKE_INSTALL_LIBEXECDIR}/tarnwick)
install(DIRECTORY ${TW_RESOURCES_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/tarnwick USE_SOURCE_PERMISSIONS)
install(FILES ${_tw_share}/${TW_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/${TW_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${_tw_icons}/icon.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
  RENAME ${TW_APP_ID}.svg)
foreach(_size 32x32 128x128 256x256)
  install(FILES ${_tw_icons}/${_size}.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${_size}/apps
    RENAME ${TW_APP_ID}.png)
endforeach()
install(FILES ${_tw_icons}/128x128@2x.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/128x128@2/apps
  RENAME ${TW_APP_ID}.png)

# The .deb: shared-library dependencies found by dpkg-shlibdeps, plus the programs the app runs
# (Node for the typesetter, ffmpeg for audio export).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tarnwick)
set(CPACK_PACKAGE_VENDOR Tarnwick)
set(CPACK_PACKAGE_CONTACT "Tarnwick <support@tarnwick.app>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Plan a self-reliant life on your own land")
set(CPACK_PACKAGE_INSTALL_DIRECTORY tarnwick)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://tarnwick.app)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libwebkit2gtk-4.1-0, nodejs (>= 18), ffmpeg")
include(CPack)
