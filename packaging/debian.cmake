# The Debian packages of what `cmake --install` installs: `cpack -G DEB` in the build folder
# makes lumaro-convert (the converter and its manual page, no Qt) and, with the window,
# lumaro (the window, its menu entry, icons and metainfo). The libraries the programs link
# come from dpkg-shlibdeps; what they load at run time without linking it is named here.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME lumaro)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL convert)
set(CPACK_DEBIAN_CONVERT_PACKAGE_NAME lumaro-convert)
# The summary line above heads each package's own description.
set(CPACK_COMPONENT_CONVERT_DESCRIPTION
    "lumaro-convert converts subtitle files between SubRip (.srt) and WebVTT
(.vtt), a whole folder at a time, and tidies the cues on the way: it
strips bracketed annotations, splits cues that are too long, breaks long
lines, renumbers, and repairs overlapping times, on the command line.
This package needs no desktop; the window is in the package lumaro.")
set(CPACK_PACKAGE_VENDOR "The Lumaro developers")
set(CPACK_PACKAGE_CONTACT "The Lumaro developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "subtitle converter between SubRip and WebVTT")
set(CPACK_PACKAGE_DESCRIPTION
    "Lumaro converts subtitle files between SubRip (.srt) and WebVTT (.vtt),
a whole folder at a time, and tidies the cues on the way: it strips
bracketed annotations, splits cues that are too long, breaks long lines,
renumbers, and repairs overlapping times. It comes as a desktop window
and as a command-line converter, lumaro-convert.")
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION video)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
if(LUMARO_WINDOW)
  list(APPEND CPACK_COMPONENTS_ALL window)
  set(CPACK_DEBIAN_WINDOW_PACKAGE_NAME lumaro)
  set(CPACK_COMPONENT_WINDOW_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}
This package holds the window; the converter is in the package
lumaro-convert.")
  # Qt's platform plugins (xcb, wayland, offscreen) are loaded, not linked; without them the
  # window does not start, and libqt6gui6 only recommends them.
  set(CPACK_DEBIAN_WINDOW_PACKAGE_DEPENDS "qt6-qpa-plugins")
endif()

include(CPack)
