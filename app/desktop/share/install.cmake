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

# Manual pages and the package's changelog, compressed as Debian wants them: gzip -9 without a
# name or time stamp, so the same sources give the same bytes. The changelog's date follows
# SOURCE_DATE_EPOCH when it is set.
set(TW_VERSION ${PROJECT_VERSION})
string(TIMESTAMP TW_CHANGELOG_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)
set(_tw_docs)
foreach(_doc tarnwick.1 twpipe.1 changelog)
  set(_src ${_tw_share}/${_doc})
  if(_doc STREQUAL changelog)
    set(_src ${_tw_share}/changelog.in)
  endif()
  configure_file(${_src} ${CMAKE_CURRENT_BINARY_DIR}/share/${_doc} @ONLY)
  add_custom_command(
    OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/share/${_doc}.gz
    COMMAND gzip -9nkf ${CMAKE_CURRENT_BINARY_DIR}/share/${_doc}
    DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/share/${_doc}
    VERBATIM)
  list(APPEND _tw_docs ${CMAKE_CURRENT_BINARY_DIR}/share/${_doc}.gz)
endforeach()
add_custom_target(tw-docs ALL DEPENDS ${_tw_docs})
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/share/tarnwick.1.gz ${CMAKE_CURRENT_BINARY_DIR}/share/twpipe.1.gz
  DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/share/changelog.gz DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/tarnwick)
# Who holds the rights to what the package carries, in Debian's machine-readable form.
install(FILES ${CMAKE_SOURCE_DIR}/debian/copyright DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/tarnwick)

# The .deb: shared-library dependencies found by dpkg-shlibdeps, plus the programs the app runs
# (Node for the typesetter, ffmpeg for audio export).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tarnwick)
set(CPACK_PACKAGE_VENDOR Tarnwick)
set(CPACK_PACKAGE_CONTACT "Tarnwick <support@tarnwick.app>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Plan a self-reliant life on your own land")
# The long description, in lines Debian's tools show as they stand (under 80 columns).
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
  "A desktop planner for moving to a self-reliant life on your own land: a scored"
  "county map of the United States and region maps of eleven other countries, a 3D"
  "homestead designer with live cost and self-sufficiency figures, a master plan,"
  "and printable PDF guides made from the data pack it ships with.")
set(CPACK_PACKAGE_INSTALL_DIRECTORY tarnwick)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://tarnwick.app)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
  "libwebkit2gtk-4.1-0, nodejs (>= 18), ffmpeg, gstreamer1.0-libav, gstreamer1.0-plugins-good")
include(CPack)
