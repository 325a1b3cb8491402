# Writes the ctest file that runs a Qt Test executable in parts: its test functions, as the
# executable lists them, dealt in turn to PARTS groups, each group one test; the file names
# the tests in PART_TESTS, for whoever includes it to set their properties. Runs after the
# build, as gtest_discover_tests does:
#   cmake -D EXECUTABLE=… -D NAME=… -D PARTS=n -D OUTPUT=… -P qtTestParts.cmake

# Listing needs no display, and no leak check: the run of the tests has both.
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0
          ${EXECUTABLE} -functions
  OUTPUT_VARIABLE listing
  ERROR_VARIABLE errors
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${EXECUTABLE} -functions failed (${result}):\n${errors}")
endif()

string(REGEX MATCHALL "[A-Za-z_][A-Za-z0-9_]*\\(\\)" functions "${listing}")
list(TRANSFORM functions REPLACE "\\(\\)$" "")
list(LENGTH functions count)
if(count EQUAL 0)
  message(FATAL_ERROR "${EXECUTABLE} lists no test functions:\n${listing}")
endif()
if(PARTS GREATER count)
  set(PARTS ${count})
endif()

# Dealt in turn, so that neighbouring functions, often alike in cost, go to different parts.
set(content "")
set(tests "")
foreach(part RANGE 1 ${PARTS})
  set(members "")
  set(index 0)
  foreach(function IN LISTS functions)
    math(EXPR dealtTo "${index} % ${PARTS} + 1")
    if(dealtTo EQUAL part)
      string(APPEND members " ${function}")
    endif()
    math(EXPR index "${index} + 1")
  endforeach()
  set(test "${NAME}.part${part}")
  string(APPEND content "add_test([=[${test}]=] [=[${EXECUTABLE}]=]${members})\n")
  list(APPEND tests "${test}")
endforeach()
string(APPEND content "set(PART_TESTS [=[${tests}]=])\n")
file(WRITE "${OUTPUT}" "${content}")
