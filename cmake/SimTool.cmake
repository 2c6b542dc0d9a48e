# korvelta_simtool: a simulated instrument on a pseudo-terminal, the demo
# project and an old project file for trying the program without an
# instrument (README, "Trying it without an instrument"). Every build makes
# it, beside the program; it needs none of the test libraries. Its sources
# stand with the test support, which the tests share.
set(KORV_SIMTOOL_DIR ${CMAKE_SOURCE_DIR}/tests)
add_executable(korvelta_simtool
  ${KORV_SIMTOOL_DIR}/simtool/main.cpp
  ${KORV_SIMTOOL_DIR}/support/SimInstrument.cpp ${KORV_SIMTOOL_DIR}/support/SimInstrument.h
  ${KORV_SIMTOOL_DIR}/support/OldProjectWriter.cpp ${KORV_SIMTOOL_DIR}/support/OldProjectWriter.h
  ${KORV_SIMTOOL_DIR}/support/DemoProject.cpp ${KORV_SIMTOOL_DIR}/support/DemoProject.h)
target_include_directories(korvelta_simtool PRIVATE ${KORV_SIMTOOL_DIR})
target_link_libraries(korvelta_simtool PRIVATE korvelta_app_logic util)
# The demo project takes its machine from the shipped motor database, which
# the tool finds in MOTORDATABASE beside itself, as the program does: in the
# build tree and in the installed program folder.
add_dependencies(korvelta_simtool motor_db)
