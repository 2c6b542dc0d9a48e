# The manual: docs/manual/manual_deu.html and manual_eng.html (with the
# pictures beside them) become LANGUAGES/Documentation_deu.pdf and
# Documentation_eng.pdf beside the executable, the files the help command
# opens. A small tool lays them out with Qt's text document and PDF writer.
add_executable(build_manual ${CMAKE_SOURCE_DIR}/tools/build_manual.cpp)
target_link_libraries(build_manual PRIVATE Qt6::Gui)

file(GLOB KORV_MANUAL_PICTURES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/docs/manual/*.png)
set(KORV_MANUAL_FILES)
foreach(lang deu eng)
  set(src ${CMAKE_SOURCE_DIR}/docs/manual/manual_${lang}.html)
  set(dst ${CMAKE_BINARY_DIR}/LANGUAGES/Documentation_${lang}.pdf)
  add_custom_command(
    OUTPUT ${dst}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/LANGUAGES
    COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0
            $<TARGET_FILE:build_manual> ${src} ${dst}
    DEPENDS build_manual ${src} ${KORV_MANUAL_PICTURES}
    COMMENT "Building the manual LANGUAGES/Documentation_${lang}.pdf"
    VERBATIM)
  list(APPEND KORV_MANUAL_FILES ${dst})
endforeach()
add_custom_target(manual ALL DEPENDS ${KORV_MANUAL_FILES})
add_dependencies(korvelta manual)
