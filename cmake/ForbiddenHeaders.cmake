# Headers a library must not use, held by the build. Each group below becomes
# a folder of stub headers under <build>/forbidden/<group>; every stub stops
# the compiler with a message that names the header and the rule. A library
# that must not reach a group gets that folder in front of every other
# include folder, so that <QWidget>, <QtWidgets/QWidget> and <sqlite3.h> all
# meet the stub before the real header.
#
# Beside the groups, each folder of src gets the stubs of the folders it
# does not declare (korv_floor_stubs).
#
#   sqlite        sqlite3.h, sqlite3ext.h
#   widgets       every header of Qt Widgets
#   printsupport  every header of Qt PrintSupport
#   serialport    every header of Qt SerialPort
#   desktop       the settings store and the desktop services of Qt Core
#                 and Gui (QSettings, QDesktopServices)
set(KORV_FORBIDDEN_ROOT ${CMAKE_BINARY_DIR}/forbidden)

function(_korv_write_stub file message)
  # file(CONFIGURE) rewrites a stub only when its text changes.
  file(CONFIGURE OUTPUT ${file} CONTENT "#error \"${message}\"\n" @ONLY)
endfunction()

# The module's own include folder (…/qt6/QtWidgets) from its imported target.
function(_korv_qt_module_dir module out)
  get_target_property(dirs Qt6::${module} INTERFACE_INCLUDE_DIRECTORIES)
  set(found "")
  foreach(d ${dirs})
    if(d MATCHES "/Qt${module}$")
      set(found ${d})
    endif()
  endforeach()
  if(NOT found)
    message(FATAL_ERROR "No include folder of Qt6::${module} found for the forbidden-header stubs")
  endif()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# Names that other Qt modules the logic may use (Core, Gui) also ship, such
# as the forwarding header QtWidgets/qaction.h: their plain names stay free.
set(_korv_free_names "")
foreach(m Core Gui)
  _korv_qt_module_dir(${m} _dir)
  file(GLOB _names LIST_DIRECTORIES false RELATIVE ${_dir} ${_dir}/*)
  list(APPEND _korv_free_names ${_names})
endforeach()

function(_korv_qt_stubs group module rule)
  _korv_qt_module_dir(${module} dir)
  file(GLOB names LIST_DIRECTORIES false RELATIVE ${dir} ${dir}/*)
  set(root ${KORV_FORBIDDEN_ROOT}/${group})
  foreach(n ${names})
    _korv_write_stub(${root}/Qt${module}/${n} "<Qt${module}/${n}>: ${rule}")
    if(NOT n STREQUAL "Qt${module}" AND NOT n IN_LIST _korv_free_names)
      _korv_write_stub(${root}/${n} "<${n}>: ${rule}")
    endif()
  endforeach()
endfunction()

_korv_qt_stubs(widgets Widgets
  "Qt Widgets is for the ui/ folders only (forms library and platform/ui); logic code stays free of widgets")
_korv_qt_stubs(printsupport PrintSupport
  "only src/platform reaches the printer (use platform/Printers.h or the dialog service)")
_korv_qt_stubs(serialport SerialPort
  "only src/platform reaches the serial port (use platform/SerialPort.h)")
foreach(pair "Core;QSettings;qsettings.h" "Gui;QDesktopServices;qdesktopservices.h")
  list(GET pair 0 module)
  list(SUBLIST pair 1 2 names)
  foreach(n ${names})
    foreach(f ${n} Qt${module}/${n})
      _korv_write_stub(${KORV_FORBIDDEN_ROOT}/desktop/${f}
        "<${f}>: only src/platform reaches the settings store and the desktop (use platform/SettingsStore.h, platform/Desktop.h)")
    endforeach()
  endforeach()
endforeach()
foreach(h sqlite3.h sqlite3ext.h)
  _korv_write_stub(${KORV_FORBIDDEN_ROOT}/sqlite/${h}
    "<${h}>: only src/platform reaches SQLite (use platform/Database.h)")
endforeach()

# korv_forbid_headers(<target> <group>...): the target cannot include the
# headers of these groups.
function(korv_forbid_headers target)
  foreach(group ${ARGN})
    if(NOT IS_DIRECTORY ${KORV_FORBIDDEN_ROOT}/${group})
      message(FATAL_ERROR "Unknown forbidden-header group ${group}")
    endif()
    target_include_directories(${target} BEFORE PRIVATE ${KORV_FORBIDDEN_ROOT}/${group})
  endforeach()
endfunction()

# korv_floor_stubs(<folder> <out-var> <uses>...): a folder of stubs for every
# header of src that src/<folder> may not use, that is of every folder of
# KORV_FOLDERS that is neither <folder> nor among <uses>. Each stub names
# the folder, what it declares and where.
function(korv_floor_stubs folder out)
  set(uses ${ARGN})
  list(JOIN uses ", " used)
  if(used STREQUAL "")
    set(used "no other folder")
  endif()
  set(root ${KORV_FORBIDDEN_ROOT}/floors/${folder})
  set(wanted)
  foreach(other ${KORV_FOLDERS})
    if(other STREQUAL folder OR other IN_LIST uses)
      continue()
    endif()
    file(GLOB_RECURSE headers CONFIGURE_DEPENDS RELATIVE ${CMAKE_SOURCE_DIR}/src
         ${CMAKE_SOURCE_DIR}/src/${other}/*.h)
    foreach(h ${headers})
      _korv_write_stub(${root}/${h}
        "${h}: src/${folder} uses only ${used} (declared in src/${folder}/CMakeLists.txt); src/${other} is not below it")
      list(APPEND wanted ${h})
    endforeach()
  endforeach()
  # Stubs of headers that have moved, or of a folder declared since, go.
  file(GLOB_RECURSE present LIST_DIRECTORIES false RELATIVE ${root} ${root}/*)
  foreach(h ${present})
    if(NOT h IN_LIST wanted)
      file(REMOVE ${root}/${h})
    endif()
  endforeach()
  # A folder that uses every other one still gets its (empty) stub folder.
  file(MAKE_DIRECTORY ${root})
  set(${out} ${root} PARENT_SCOPE)
endfunction()
