# Registers one test per test suite of the test program (run after it is
# built): each suite runs in one process, so the program's start-up is paid
# once per suite instead of once per test. Arguments: EXE (the test program),
# OUT (the file ctest includes), ENV_FILE (sets KORV_SUITE_ENV), TIMEOUT,
# OWN (suites separated by "," that tests/CMakeLists.txt registers itself).
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0
          ${EXE} --gtest_list_tests
  OUTPUT_VARIABLE listing
  RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "Cannot list the tests of ${EXE} (${rc})")
endif()
string(REPLACE "\n" ";" lines "${listing}")
set(suites)
foreach(line IN LISTS lines)
  # Suite lines start in the first column and end in a period (a comment of
  # typed or parameterised suites may follow).
  if(line MATCHES "^([A-Za-z0-9_/]+)\\.")
    list(APPEND suites "${CMAKE_MATCH_1}")
  endif()
endforeach()
list(REMOVE_DUPLICATES suites)
string(REPLACE "," ";" own "${OWN}")
if(own)
  list(REMOVE_ITEM suites ${own})
endif()
set(text "include([=[${ENV_FILE}]=])\n")
foreach(s IN LISTS suites)
  string(APPEND text "add_test([=[${s}]=] [=[${EXE}]=] [=[--gtest_filter=${s}.*]=])\n")
  string(APPEND text "set_tests_properties([=[${s}]=] PROPERTIES ENVIRONMENT \"\${KORV_SUITE_ENV}\" TIMEOUT ${TIMEOUT})\n")
endforeach()
file(WRITE "${OUT}.new" "${text}")
file(RENAME "${OUT}.new" "${OUT}")
