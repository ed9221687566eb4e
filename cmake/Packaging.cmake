# The Debian package (scripts/package configures a build with -DLASTBAR_PACKAGE=ON and
# runs cpack): the game in /usr/games, its data in /usr/share/games/lastbar, a desktop
# entry, hicolor icons, a manual page made from --help and AppStream metadata.

set(LASTBAR_VERSION 0.1.0)
set(LASTBAR_PKG_DIR ${CMAKE_SOURCE_DIR}/packaging)
set(LASTBAR_PKG_OUT ${CMAKE_BINARY_DIR}/packaging)
set(LASTBAR_ICON_SIZES 16 22 24 32 48 64 128 256)

find_program(RSVG_CONVERT rsvg-convert REQUIRED)
find_program(GZIP gzip REQUIRED)

set(icon_outputs)
foreach(size IN LISTS LASTBAR_ICON_SIZES)
  set(png ${LASTBAR_PKG_OUT}/icons/${size}/lastbar.png)
  add_custom_command(OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${LASTBAR_PKG_OUT}/icons/${size}
    COMMAND ${RSVG_CONVERT} -w ${size} -h ${size} ${LASTBAR_PKG_DIR}/lastbar.svg -o ${png}
    DEPENDS ${LASTBAR_PKG_DIR}/lastbar.svg VERBATIM)
  list(APPEND icon_outputs ${png})
  install(FILES ${png} DESTINATION share/icons/hicolor/${size}x${size}/apps)
endforeach()

# gzip -n: no name or time stamp inside, so the same sources give the same package.
add_custom_command(OUTPUT ${LASTBAR_PKG_OUT}/lastbar.6.gz
  COMMAND ${CMAKE_SOURCE_DIR}/tools/package/make_manpage.sh $<TARGET_FILE:lastbar> ${LASTBAR_PKG_OUT}/lastbar.6
  COMMAND ${GZIP} -9nf ${LASTBAR_PKG_OUT}/lastbar.6
  DEPENDS lastbar ${CMAKE_SOURCE_DIR}/tools/package/make_manpage.sh VERBATIM)
add_custom_command(OUTPUT ${LASTBAR_PKG_OUT}/changelog.gz
  COMMAND ${CMAKE_COMMAND} -E copy ${LASTBAR_PKG_DIR}/changelog ${LASTBAR_PKG_OUT}/changelog
  COMMAND ${GZIP} -9nf ${LASTBAR_PKG_OUT}/changelog
  DEPENDS ${LASTBAR_PKG_DIR}/changelog VERBATIM)
add_custom_target(lastbar-package-files ALL
  DEPENDS ${icon_outputs} ${LASTBAR_PKG_OUT}/lastbar.6.gz ${LASTBAR_PKG_OUT}/changelog.gz)

# Only the game is installed: the tests, benchmarks and tools stay in the build.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
install(TARGETS lastbar RUNTIME DESTINATION games)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/ DESTINATION share/games/lastbar
  FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ
  PATTERN "*.md" EXCLUDE)
install(FILES ${LASTBAR_PKG_DIR}/lastbar.svg DESTINATION share/icons/hicolor/scalable/apps)
install(FILES ${LASTBAR_PKG_DIR}/lastbar.desktop DESTINATION share/applications)
install(FILES ${LASTBAR_PKG_DIR}/io.github.lastbar.LastBar.metainfo.xml DESTINATION share/metainfo)
install(FILES ${LASTBAR_PKG_OUT}/lastbar.6.gz DESTINATION share/man/man6)
install(FILES ${LASTBAR_PKG_DIR}/copyright ${LASTBAR_PKG_OUT}/changelog.gz DESTINATION share/doc/lastbar)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME lastbar)
set(CPACK_PACKAGE_VERSION ${LASTBAR_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "platform game: plug in the phone before its battery runs out")
# The synopsis line comes from the summary above; this is the extended text.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "A side-scrolling platform game about a hero who cannot live without his
smartphone. In every level he must find the charger, carry it to the wall
socket and plug it in before the battery runs out, while hackers, viruses,
drones and electric waste get in his way. Plays with the keyboard, a game
controller, the mouse or a touch screen, in Spanish or English.")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "The Last Bar developers <developers@lastbar.games>")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The libraries it links come from dpkg-shlibdeps; the font is read at run time.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
include(CPack)
