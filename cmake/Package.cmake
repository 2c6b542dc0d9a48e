# The Debian package, made by CPack's DEB generator from the installation
# (cmake/Install.cmake); scripts/package.sh makes it with
# `cpack -G DEB` in a Release build of its own.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME korvelta)
# The program's version, in a git checkout with the commit after it
# (cmake/Install.cmake); the program itself shows its own.
set(CPACK_PACKAGE_VERSION ${KORV_PACKAGE_VERSION})
# Without the commit of a checkout no package is made: CPack stops, once it
# has installed the files, with the reason and what to do.
if(KORV_PACKAGE_VERSION_ERROR)
  set(korv_refusal ${CMAKE_BINARY_DIR}/install/no_package_version.cmake)
  string(REPLACE "\\" "\\\\" korv_reason "${KORV_PACKAGE_VERSION_ERROR}")
  string(REPLACE "\"" "\\\"" korv_reason "${korv_reason}")
  string(REPLACE "$" "\\$" korv_reason "${korv_reason}")
  file(WRITE ${korv_refusal} "message(FATAL_ERROR \"${korv_reason}\")\n")
  set(CPACK_PRE_BUILD_SCRIPTS ${korv_refusal})
endif()
set(CPACK_PACKAGE_CONTACT "${KORVELTA_MAINTAINER}")
set(CPACK_PACKAGE_VENDOR "The KORVELTA developers")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_NAME korvelta)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${KORVELTA_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries the binaries link (Qt 6 Core, Gui, Widgets, PrintSupport,
# SerialPort, SQLite) are found by dpkg-shlibdeps; X11's platform plugin comes
# with libqt6gui6. Loaded at run time: Qt's translations for its own dialogs in
# German and Liberation Sans for the reports ("Arial"); Wayland's platform
# plugin and the desktop's opener of the manual are recommended.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-translations-l10n, fonts-liberation2")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland, xdg-utils")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "pdf-viewer")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "measurement and evaluation of electric machines on a test stand")
# The summary is the package's synopsis, the description its long text.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "KORVELTA reads one power analyser over a serial port (YOKOGAWA WT130 and
2535, NANOVIP PLUS, ISKRA MI71XX, NORMA D4355) at a fixed interval and stores
every valid sample as a numbered set of a project file. From each set it
derives apparent and reactive power, phase angle, power factor and energies,
and for a three-phase induction machine also speed, torque, mechanical power
and efficiency, from a model of the machine identified from its rated and
no-load data. It evaluates, shows, prints and exports the sets, and keeps a
motor database.
.
The interface is German; an English language file and the manual in both
languages are included, and a simulated instrument for trying the program.")
include(CPack)
