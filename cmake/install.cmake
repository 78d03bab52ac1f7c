# Installs CORVANE Engine as a Linux desktop application (GNUInstallDirs): the executable, its desktop entry,
# the icon in the hicolor theme (our SVG and PNGs rendered from it at build time), the AppStream metainfo, the
# udev rule that gives the seat's user the devices' hidraw nodes and the copyright file. CPack makes a Debian
# package of it whose library dependencies come from dpkg-shlibdeps.
include(GNUInstallDirs)

set(CORVANE_APP_ID "com.halvetra.CorvaneEngine")
set(CORVANE_UDEV_RULES_DIR "lib/udev/rules.d" CACHE STRING "Where the udev rule goes (relative: under the prefix)")
set(CORVANE_ICON_SIZES 16 22 24 32 48 64 128 256 512)

install(TARGETS corvane-engine RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The audio module goes in the program's private library folder, where the program looks for it relative to
# itself (CORVANE_BIN_TO_PRIVATE_LIBS).
install(TARGETS corvane_audio LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}/corvane-engine)
# A build with the layers as shared libraries (the test build) installs them in the same folder, which the
# program finds relative to itself; the release and package builds link them in.
if(CORVANE_SHARED_LAYERS)
  install(TARGETS corvane_platform corvane_model corvane_app corvane_view
    LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}/corvane-engine)
  set_target_properties(corvane-engine PROPERTIES INSTALL_RPATH "$ORIGIN/${CORVANE_BIN_TO_PRIVATE_LIBS}")
endif()
install(FILES ${CMAKE_SOURCE_DIR}/packaging/linux/${CORVANE_APP_ID}.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/udev/70-corvane.rules DESTINATION ${CORVANE_UDEV_RULES_DIR})
# The copyright file in Debian's machine-readable format, where Debian looks for it.
install(FILES ${CMAKE_SOURCE_DIR}/packaging/debian/copyright DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/corvane-engine)
# What lintian reads in the verbatim licence texts and must not count (see the file).
install(FILES ${CMAKE_SOURCE_DIR}/packaging/debian/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
  RENAME corvane-engine)

# The metainfo carries the version and the date of the release (SOURCE_DATE_EPOCH when set, as scripts/package.sh
# sets it, for reproducible packages; the manual page's date is the same).
string(TIMESTAMP CORVANE_RELEASE_DATE "%Y-%m-%d" UTC)
configure_file(${CMAKE_SOURCE_DIR}/packaging/linux/${CORVANE_APP_ID}.metainfo.xml
  ${CMAKE_BINARY_DIR}/packaging/${CORVANE_APP_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/packaging/${CORVANE_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The manual page and the Debian changelog, compressed as Debian wants them (gzip -9, no name or time stamp,
# so the package is reproducible). The package is native (its version has no Debian revision), so its one
# changelog is changelog.gz; the newest entry must be this version.
file(STRINGS ${CMAKE_SOURCE_DIR}/packaging/debian/changelog _changelog_head LIMIT_COUNT 1)
if(NOT _changelog_head MATCHES "^corvane-engine \\(${PROJECT_VERSION}\\) ")
  message(FATAL_ERROR "packaging/debian/changelog: the newest entry is not version ${PROJECT_VERSION}: ${_changelog_head}")
endif()
configure_file(${CMAKE_SOURCE_DIR}/packaging/linux/corvane-engine.1 ${CMAKE_BINARY_DIR}/packaging/corvane-engine.1 @ONLY)
find_program(GZIP gzip REQUIRED)
set(_manpage_gz ${CMAKE_BINARY_DIR}/packaging/corvane-engine.1.gz)
set(_changelog_gz ${CMAKE_BINARY_DIR}/packaging/changelog.gz)
add_custom_command(OUTPUT ${_manpage_gz}
  COMMAND ${GZIP} -9nc ${CMAKE_BINARY_DIR}/packaging/corvane-engine.1 > ${_manpage_gz}
  DEPENDS ${CMAKE_BINARY_DIR}/packaging/corvane-engine.1 COMMENT "Compressing the manual page")
add_custom_command(OUTPUT ${_changelog_gz}
  COMMAND ${GZIP} -9nc ${CMAKE_SOURCE_DIR}/packaging/debian/changelog > ${_changelog_gz}
  DEPENDS ${CMAKE_SOURCE_DIR}/packaging/debian/changelog COMMENT "Compressing the Debian changelog")
add_custom_target(corvane_docs ALL DEPENDS ${_manpage_gz} ${_changelog_gz})
install(FILES ${_manpage_gz} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${_changelog_gz} DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/corvane-engine)

# Icons: the drawing itself as the scalable one, and a PNG per usual size.
set(_icon_svg ${CMAKE_SOURCE_DIR}/packaging/icons/${CORVANE_APP_ID}.svg)
install(FILES ${_icon_svg} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
find_program(RSVG_CONVERT rsvg-convert)
if(RSVG_CONVERT)
  set(_icon_pngs)
  foreach(size ${CORVANE_ICON_SIZES})
    set(_png ${CMAKE_BINARY_DIR}/packaging/icons/${size}x${size}/${CORVANE_APP_ID}.png)
    add_custom_command(OUTPUT ${_png}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/packaging/icons/${size}x${size}
      COMMAND ${RSVG_CONVERT} --width=${size} --height=${size} --output=${_png} ${_icon_svg}
      DEPENDS ${_icon_svg}
      COMMENT "Rendering the ${size}x${size} application icon" VERBATIM)
    list(APPEND _icon_pngs ${_png})
    install(FILES ${_png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
  endforeach()
  add_custom_target(corvane_icons ALL DEPENDS ${_icon_pngs})
else()
  message(WARNING "rsvg-convert (librsvg2-bin) not found: only the scalable icon is installed")
endif()

# ---- Debian package: cpack -G DEB (scripts/package.sh)
set(CPACK_PACKAGE_NAME "corvane-engine")
set(CPACK_PACKAGE_VENDOR "Halvetra")
set(CORVANE_PACKAGE_MAINTAINER "CORVANE Engine developers <engine@halvetra.example>" CACHE STRING
  "Maintainer of the Debian package: a name and an address")
set(CPACK_PACKAGE_CONTACT "${CORVANE_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "companion application of the Corvane wireless neck speakers")
# The long description (CPack puts the summary in front as the synopsis and indents every line).
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "CORVANE Engine finds the USB transmitter of a Halvetra Corvane neck speaker\n"
  "(or a neck speaker attached by USB), shows and changes its settings, keeps a\n"
  "list of the speaker systems it has met, updates their firmware and guides\n"
  "their setup. English and Japanese.")
string(REPLACE ";" "" CPACK_DEBIAN_PACKAGE_DESCRIPTION "${CPACK_DEBIAN_PACKAGE_DESCRIPTION}")
set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION "sound")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# What dpkg-shlibdeps cannot see: the fonts the theme names (looked up at run time) and what the program loads
# at run time without linking it, found by running the installed program with QT_DEBUG_PLUGINS=1 and asking
# dpkg -S for each library loaded: the SVG image and icon plugins of libqt6svg6 (the pictures), libsecret
# (opened by QtKeychain for the login keyring) and libXcursor (opened by the xcb platform plugin). The other
# plugins it loads come with the Qt libraries it links. The audio module is in the package, so dpkg-shlibdeps
# reads it and names Qt Multimedia. qt6-translations-l10n holds Qt's own Japanese texts (its file dialog and
# standard buttons), read at run time in the application's language.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
  "libqt6svg6, libsecret-1-0, libxcursor1, fonts-noto-cjk, fonts-material-design-icons-iconfont, fonts-courier-prime, qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
  "gstreamer1.0-plugins-base, gstreamer1.0-plugins-good, gstreamer1.0-pulseaudio, qt6-wayland, gnome-keyring")
# Reloads udev so the rule applies to a transmitter that is already plugged in.
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${CMAKE_SOURCE_DIR}/packaging/debian/postinst
  ${CMAKE_SOURCE_DIR}/packaging/debian/postrm)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)

# The test that installs into a temporary DESTDIR needs the installed files built first.
if(TARGET test_tools_install_tree)
  add_dependencies(test_tools_install_tree corvane-engine corvane_audio corvane_docs)
  if(TARGET corvane_icons)
    add_dependencies(test_tools_install_tree corvane_icons)
  endif()
  target_compile_definitions(test_tools_install_tree PRIVATE
    CORVANE_CMAKE_COMMAND="${CMAKE_COMMAND}" CORVANE_BUILD_DIR="${CMAKE_BINARY_DIR}"
    CORVANE_SHARED_LAYERS_INSTALLED=$<BOOL:${CORVANE_SHARED_LAYERS}>)
endif()
