# Starts the program and lets it run for a few seconds. It must still be
# running then (the timeout ends it); an early exit or a crash fails.
execute_process(COMMAND timeout -s TERM 6 ${EXE}
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 124)
  message(FATAL_ERROR "korvelta ended early (exit ${rc}):\n${out}\n${err}")
endif()
message(STATUS "korvelta ran until it was stopped")
