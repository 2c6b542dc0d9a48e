# Starts the program in a fresh home folder of its own (HOME_DIR) and lets it
# run for a few seconds. It must still be running then (the timeout ends it);
# an early exit or a crash fails. Its first start must have made the user's
# projects folder and copied the shipped motor database into the user's data
# folder, with the setting "Mdb" pointing to the copy.
file(REMOVE_RECURSE ${HOME_DIR})
file(MAKE_DIRECTORY ${HOME_DIR})
set(ENV{HOME} ${HOME_DIR})
foreach(var XDG_CONFIG_HOME XDG_DATA_HOME XDG_CACHE_HOME XDG_STATE_HOME)
  unset(ENV{${var}})
endforeach()

execute_process(COMMAND timeout -s TERM 6 ${EXE}
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 124)
  message(FATAL_ERROR "korvelta ended early (exit ${rc}):\n${out}\n${err}")
endif()
message(STATUS "korvelta ran until it was stopped")

set(projects ${HOME_DIR}/Documents/KORVELTA)
set(copy ${HOME_DIR}/.local/share/KORVELTA/KORVELTA/MOTOR_DB.MDB)
set(ini ${HOME_DIR}/.config/KORVELTA/KORVELTA.ini)
if(NOT IS_DIRECTORY ${projects})
  message(FATAL_ERROR "the first start made no projects folder ${projects}")
endif()
get_filename_component(exe_dir ${EXE} DIRECTORY)
if(EXISTS ${exe_dir}/MOTORDATABASE/MOTOR_DB.MDB)
  if(NOT EXISTS ${copy})
    message(FATAL_ERROR "the first start did not copy the motor database to ${copy}")
  endif()
  file(STRINGS ${ini} mdb REGEX "^Mdb=")
  if(NOT mdb STREQUAL "Mdb=${copy}")
    message(FATAL_ERROR "setting Mdb is '${mdb}', expected the copy ${copy}")
  endif()
endif()
message(STATUS "the user's files were laid out in ${HOME_DIR}")
