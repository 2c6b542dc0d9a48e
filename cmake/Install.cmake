# The installation, `cmake --install <build> --prefix <prefix>` (with DESTDIR
# for a staging root), and the Debian package made from it
# (scripts/package.sh, cmake/Package.cmake):
#
#   <prefix>/lib/korvelta/              the program folder: korvelta and
#                                       korvelta_simtool, with LANGUAGES and
#                                       MOTORDATABASE beside them (links into
#                                       share/korvelta, where the data lies)
#   <prefix>/share/korvelta/LANGUAGES   language files and the manuals' PDFs
#   <prefix>/share/korvelta/MOTORDATABASE/MOTOR_DB.MDB
#   <prefix>/bin/korvelta               link to the program
#   <prefix>/bin/korvelta-instrument-simulator   link to korvelta_simtool
#   <prefix>/share/applications, metainfo, icons/hicolor, man/man1,
#   doc/korvelta (copyright, changelog.gz)
#
# The program finds its folder through its own executable (the links are
# resolved), so it is started by either link from any working folder. The
# installation holds nothing the program writes: the user's files stay in the
# user's folders (README.md).
include(GNUInstallDirs)

set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# Private programs of a package live in lib/<package> (not in the multiarch
# library folder), the data they read in share/<package>.
set(KORV_PROGRAM_DIR lib/korvelta)
set(KORV_DATA_DIR ${CMAKE_INSTALL_DATADIR}/korvelta)
set(KORV_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/korvelta)
set(KORV_DESKTOP_DIR ${CMAKE_SOURCE_DIR}/data/desktop)

# The maintainer the package and its changelog name, "Name <address>".
if(KORVELTA_CONTACT_EMAIL)
  set(KORV_DEFAULT_MAINTAINER "KORVELTA developers <${KORVELTA_CONTACT_EMAIL}>")
else()
  set(KORV_DEFAULT_MAINTAINER "KORVELTA developers <korvelta@example.org>")
endif()
set(KORVELTA_MAINTAINER "${KORV_DEFAULT_MAINTAINER}" CACHE STRING
    "Maintainer of the Debian package, as Name <address>")
if(NOT KORVELTA_MAINTAINER MATCHES "^[^<>@]*[^<>@ ] <[^<>@ \t]+@[^<>@ \t]+>$")
  message(FATAL_ERROR "KORVELTA_MAINTAINER is not written as Name <address>: ${KORVELTA_MAINTAINER}")
endif()

# The release's date: SOURCE_DATE_EPOCH when set (the package script takes
# the date of the last commit), otherwise today.
string(TIMESTAMP KORV_RELEASE_DATE "%Y-%m-%d" UTC)
string(TIMESTAMP KORV_CHANGELOG_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)

# The package's version: the program's own, and in a git checkout the
# checked-out commit's date, time and hash after it, so that a package made
# from a later commit installs over an older one (scripts/package_version.sh).
# Taken when the build is configured; scripts/package.sh configures anew. A
# checkout whose commit git cannot read still builds the program, but no
# package is made from it: CPack stops with the script's reason
# (cmake/Package.cmake); scripts/package.sh stops before it builds.
set(KORV_PACKAGE_VERSION_ERROR "")
execute_process(
  COMMAND bash ${CMAKE_SOURCE_DIR}/scripts/package_version.sh ${PROJECT_VERSION} ${CMAKE_SOURCE_DIR}
  OUTPUT_VARIABLE KORV_PACKAGE_VERSION
  ERROR_VARIABLE korv_version_error
  OUTPUT_STRIP_TRAILING_WHITESPACE
  RESULT_VARIABLE korv_version_rc)
if(NOT korv_version_rc EQUAL 0 AND korv_version_error MATCHES "git cannot read its commit")
  set(KORV_PACKAGE_VERSION_ERROR "${korv_version_error}")
  message(WARNING "${korv_version_error}No package can be made from this build.")
  set(KORV_PACKAGE_VERSION ${PROJECT_VERSION})
elseif(NOT korv_version_rc EQUAL 0
       OR NOT KORV_PACKAGE_VERSION MATCHES "^${PROJECT_VERSION}(\\+git[0-9]+\\.[0-9]+\\.[0-9a-f]+)?$")
  message(FATAL_ERROR "No package version from scripts/package_version.sh: '${KORV_PACKAGE_VERSION}' ${korv_version_error}")
endif()

set(KORV_INSTALL_BUILD_DIR ${CMAKE_BINARY_DIR}/install)
configure_file(${KORV_DESKTOP_DIR}/${KORVELTA_APP_ID}.metainfo.xml.in
               ${KORV_INSTALL_BUILD_DIR}/${KORVELTA_APP_ID}.metainfo.xml @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/data/debian/changelog.in ${KORV_INSTALL_BUILD_DIR}/changelog @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/data/man/korvelta.1.in ${KORV_INSTALL_BUILD_DIR}/korvelta.1 @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/data/man/korvelta-instrument-simulator.1.in
               ${KORV_INSTALL_BUILD_DIR}/korvelta-instrument-simulator.1 @ONLY)

# The changelog and the manual pages compressed as Debian asks: gzip -9n,
# without name and time stamp, so the same sources give the same files.
find_program(KORV_GZIP gzip REQUIRED)
set(KORV_COMPRESSED)
foreach(name changelog korvelta.1 korvelta-instrument-simulator.1)
  set(src ${KORV_INSTALL_BUILD_DIR}/${name})
  add_custom_command(
    OUTPUT ${src}.gz
    COMMAND sh -c "\"$0\" -9n -c \"$1\" > \"$2\"" ${KORV_GZIP} ${src} ${src}.gz
    DEPENDS ${src}
    COMMENT "Compressing ${name}"
    VERBATIM)
  list(APPEND KORV_COMPRESSED ${src}.gz)
endforeach()
add_custom_target(install_files ALL DEPENDS ${KORV_COMPRESSED})

# The program folder.
install(TARGETS korvelta korvelta_simtool RUNTIME DESTINATION ${KORV_PROGRAM_DIR})
install(FILES ${KORV_LANGUAGE_FILES} ${KORV_MANUAL_FILES} DESTINATION ${KORV_DATA_DIR}/LANGUAGES)
install(FILES ${KORV_MOTOR_DB} DESTINATION ${KORV_DATA_DIR}/MOTORDATABASE)

# A relative symbolic link <prefix>/<link> to <target> (relative to the
# link's folder), made at install time below DESTDIR.
function(korv_install_link link target)
  install(CODE "
    set(korv_link \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${link}\")
    get_filename_component(korv_dir \"\${korv_link}\" DIRECTORY)
    file(MAKE_DIRECTORY \"\${korv_dir}\")
    message(STATUS \"Installing: \${korv_link} -> ${target}\")
    file(CREATE_LINK \"${target}\" \"\${korv_link}\" SYMBOLIC)
    list(APPEND CMAKE_INSTALL_MANIFEST_FILES \"\${korv_link}\")")
endfunction()
korv_install_link(${KORV_PROGRAM_DIR}/LANGUAGES ../../${KORV_DATA_DIR}/LANGUAGES)
korv_install_link(${KORV_PROGRAM_DIR}/MOTORDATABASE ../../${KORV_DATA_DIR}/MOTORDATABASE)
korv_install_link(${CMAKE_INSTALL_BINDIR}/korvelta ../${KORV_PROGRAM_DIR}/korvelta)
korv_install_link(${CMAKE_INSTALL_BINDIR}/korvelta-instrument-simulator ../${KORV_PROGRAM_DIR}/korvelta_simtool)

# The menu entry, the description for software centres and the icon.
install(FILES ${KORV_DESKTOP_DIR}/${KORVELTA_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${KORV_INSTALL_BUILD_DIR}/${KORVELTA_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
# The PNGs are drawn from the SVG:
#   for s in 16 22 24 32 48 64 128 256; do
#     rsvg-convert -w $s -h $s korvelta.svg -o korvelta_$s.png; done
install(FILES ${KORV_DESKTOP_DIR}/icons/korvelta.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps RENAME ${KORVELTA_APP_ID}.svg)
foreach(size 16 22 24 32 48 64 128 256)
  install(FILES ${KORV_DESKTOP_DIR}/icons/korvelta_${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME ${KORVELTA_APP_ID}.png)
endforeach()

install(FILES ${KORV_INSTALL_BUILD_DIR}/korvelta.1.gz ${KORV_INSTALL_BUILD_DIR}/korvelta-instrument-simulator.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${CMAKE_SOURCE_DIR}/data/debian/copyright ${KORV_INSTALL_BUILD_DIR}/changelog.gz
        DESTINATION ${KORV_DOC_DIR})
