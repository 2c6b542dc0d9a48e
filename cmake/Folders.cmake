# The folders of src, bottom up. Each has a CMakeLists.txt that declares with
# korv_folder() the folders it may use, all of them further down this list.
# Its files are compiled as object libraries of their own, one of the files
# outside ui/ and one of those in ui/, and a file that includes a header of a
# folder the declaration leaves out stops the build with a message naming
# the rule (korv_floor_stubs). The objects then make the libraries of the
# layers (CMakeLists.txt at the top).
set(KORV_FOLDERS platform core computation store instruments measurement machine
                 evaluation simulation printing app)

# korv_folder(<name> [USES <folder>...]): the object libraries korv_<name>
# (outside ui/) and korv_<name>_ui (ui/) of src/<name>.
function(korv_folder name)
  cmake_parse_arguments(PARSE_ARGV 1 ARG "" "" "USES")
  list(FIND KORV_FOLDERS ${name} rank)
  if(rank LESS 0)
    message(FATAL_ERROR "src/${name} is not among the folders of cmake/Folders.cmake")
  endif()
  foreach(u ${ARG_USES})
    list(FIND KORV_FOLDERS ${u} urank)
    if(urank LESS 0 OR urank GREATER_EQUAL rank)
      message(FATAL_ERROR "src/${name} declares ${u}, which does not stand below it (cmake/Folders.cmake)")
    endif()
  endforeach()
  korv_floor_stubs(${name} stubs ${ARG_USES})
  set_property(GLOBAL PROPERTY KORV_USES_${name} ${ARG_USES})

  file(GLOB_RECURSE files CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  set(logic)
  set(ui)
  foreach(f ${files})
    file(RELATIVE_PATH rel ${CMAKE_CURRENT_SOURCE_DIR} ${f})
    if(rel MATCHES "^ui/")
      list(APPEND ui ${f})
    else()
      list(APPEND logic ${f})
    endif()
  endforeach()

  # Which layer library takes the objects, and what they may reach beside
  # the program's own folders.
  if(name STREQUAL "platform")
    set(logic_lib korvelta_platform)
    set(ui_lib korvelta_platform_ui)
    set(logic_groups)
    set(ui_groups sqlite serialport)
  elseif(name STREQUAL "app")
    set(logic_lib korvelta_app_logic)
    set(ui_lib korvelta_app)
    set(logic_groups sqlite widgets printsupport serialport desktop)
    set(ui_groups sqlite printsupport serialport)
  else()
    set(logic_lib korvelta_logic)
    set(ui_lib korvelta_forms)
    set(logic_groups sqlite widgets printsupport serialport desktop)
    set(ui_groups sqlite printsupport serialport)
  endif()

  foreach(part logic ui)
    if(NOT ${part})
      continue()
    endif()
    if(part STREQUAL "logic")
      set(target korv_${name})
    else()
      set(target korv_${name}_ui)
    endif()
    add_library(${target} OBJECT ${${part}})
    target_include_directories(${target} BEFORE PRIVATE ${stubs})
    target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR}/src ${CMAKE_BINARY_DIR}/generated)
    if(name STREQUAL "platform" AND part STREQUAL "logic")
      target_link_libraries(${target} PRIVATE Qt6::Core Qt6::Gui SQLite::SQLite3 Qt6::SerialPort Qt6::PrintSupport)
    elseif(name STREQUAL "platform")
      target_link_libraries(${target} PRIVATE Qt6::Widgets Qt6::PrintSupport Qt6::GuiPrivate)
    elseif(part STREQUAL "logic")
      target_link_libraries(${target} PRIVATE Qt6::Core Qt6::Gui)
    else()
      target_link_libraries(${target} PRIVATE Qt6::Widgets)
    endif()
    if(${part}_groups)
      korv_forbid_headers(${target} ${${part}_groups})
    endif()
    set_property(GLOBAL APPEND PROPERTY KORV_OBJECTS_${${part}_lib} ${target})
  endforeach()
endfunction()

# korv_layer_library(<library>): the static library of the objects the
# folders handed to it.
function(korv_layer_library lib)
  get_property(objects GLOBAL PROPERTY KORV_OBJECTS_${lib})
  set(sources)
  foreach(o ${objects})
    list(APPEND sources $<TARGET_OBJECTS:${o}>)
  endforeach()
  add_library(${lib} STATIC ${sources})
  set_target_properties(${lib} PROPERTIES LINKER_LANGUAGE CXX)
endfunction()

# The link checks of the folders. The floor stubs above see includes only: a
# function declared in a lower folder's header and defined in a higher one, or
# a declaration written out by hand, compiles. So each folder's objects are
# also linked whole with only the objects of the folders it declares, and a
# call into any other folder leaves an undefined symbol that stops the build.
#   <folder> outside ui/: its objects and those of its declared folders
#                         outside ui/; Qt Core and Gui, and what the platform
#                         keeps private (SQLite, SerialPort, PrintSupport).
#   <folder>/ui:          the same and the ui/ objects of the folder and of
#                         its declared folders; Qt Widgets beside.

# korv_link_set(<out-var> <folder> logic|ui): the object libraries that the
# folder's objects (outside ui/ or in ui/) are linked with.
function(korv_link_set out name part)
  get_property(uses GLOBAL PROPERTY KORV_USES_${name})
  set(set)
  foreach(f ${name} ${uses})
    if(TARGET korv_${f})
      list(APPEND set korv_${f})
    endif()
    if(part STREQUAL "ui" AND TARGET korv_${f}_ui)
      list(APPEND set korv_${f}_ui)
    endif()
  endforeach()
  set(${out} ${set} PARENT_SCOPE)
endfunction()

# korv_link_check(<executable> <folder> logic|ui <main source> [EXCLUDE_FROM_ALL]):
# an executable of the main source and the folder's link set, linked whole.
function(korv_link_check exe name part main)
  korv_link_set(set ${name} ${part})
  set(sources ${main})
  foreach(o ${set})
    list(APPEND sources $<TARGET_OBJECTS:${o}>)
  endforeach()
  add_executable(${exe} ${ARGN} ${sources})
  set_target_properties(${exe} PROPERTIES AUTOMOC OFF)
  target_link_libraries(${exe} PRIVATE Qt6::Core Qt6::Gui SQLite::SQLite3 Qt6::SerialPort Qt6::PrintSupport)
  if(part STREQUAL "ui")
    target_link_libraries(${exe} PRIVATE Qt6::Widgets)
  endif()
endfunction()

# korv_folder_link_checks(): korv_<folder>_link_check and
# korv_<folder>_ui_link_check, part of every build.
function(korv_folder_link_checks)
  foreach(name ${KORV_FOLDERS})
    if(TARGET korv_${name})
      korv_link_check(korv_${name}_link_check ${name} logic ${CMAKE_SOURCE_DIR}/cmake/LinkCheck.cpp)
    endif()
    if(TARGET korv_${name}_ui)
      korv_link_check(korv_${name}_ui_link_check ${name} ui ${CMAKE_SOURCE_DIR}/cmake/LinkCheck.cpp)
    endif()
  endforeach()
endfunction()
