# The shipped motor database: data/motor_db.sql becomes
# MOTORDATABASE/MOTOR_DB.MDB beside the executable, built by a small tool on
# the program's own database layer.
add_executable(build_motor_db ${CMAKE_SOURCE_DIR}/tools/build_motor_db.cpp)
target_link_libraries(build_motor_db PRIVATE korvelta_platform)

set(KORV_MOTOR_DB_DIR ${CMAKE_BINARY_DIR}/MOTORDATABASE)
set(KORV_MOTOR_DB ${KORV_MOTOR_DB_DIR}/MOTOR_DB.MDB)
add_custom_command(
  OUTPUT ${KORV_MOTOR_DB}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${KORV_MOTOR_DB_DIR}
  COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0
          $<TARGET_FILE:build_motor_db> ${CMAKE_SOURCE_DIR}/data/motor_db.sql ${KORV_MOTOR_DB}
  DEPENDS build_motor_db ${CMAKE_SOURCE_DIR}/data/motor_db.sql
  COMMENT "Building the motor database MOTORDATABASE/MOTOR_DB.MDB"
  VERBATIM)
add_custom_target(motor_db ALL DEPENDS ${KORV_MOTOR_DB})
add_dependencies(korvelta motor_db)
