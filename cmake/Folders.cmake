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
      target_link_libraries(${target} PRIVATE Qt6::Widgets Qt6::PrintSupport)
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
