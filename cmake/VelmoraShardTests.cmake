# Run by ctest (through a test include file) before the tests of a suite are
# known: lists the cases of a GoogleTest program and adds one ctest test per
# group of consecutive cases, each running its group by an explicit
# --gtest_filter. A program takes a fifth of a second to start, a sanitized
# one about a second, and a suite's shared fixture is built once a process:
# one process per case spent much of both passes starting programs and
# building the same rigs again. A group shares one start, and the filter in
# the test's command names every case it runs, so a failed group's log
# still shows which case failed.
#
# Expects: TEST_TARGET, TEST_EXECUTABLE, TEST_WORKING_DIR, CASES_PER_GROUP,
# CASE_TIMEOUT (s), TEST_LABEL, TEST_SERIAL, TEST_FIXTURES, DISCOVERY_TIMEOUT
# (s), CTEST_FILE, FIRST_PASS_ONLY (cases left out, a list); SERIAL_CASES and
# HEAVY_CASES (lists) with HEAVY_PROCESSORS: cases that run as tests of their
# own, alone on the machine or counting as that many of ctest's slots;
# TEST_LAUNCHER, when not empty, runs the program (an X server of its own);
# FIRST_PASS_COSTS and FIRST_PASS_TESTS, when not empty, the first pass's
# CTestCostData.txt and this suite's tests file there.

execute_process(
  COMMAND "${TEST_EXECUTABLE}" --gtest_list_tests
  WORKING_DIRECTORY "${TEST_WORKING_DIR}"
  TIMEOUT ${DISCOVERY_TIMEOUT}
  OUTPUT_VARIABLE output
  ERROR_VARIABLE errors
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "Listing the cases of ${TEST_EXECUTABLE} failed (${result}):\n${output}\n${errors}")
endif()

# Without times of its own, ctest starts tests in the order of their COST,
# here their limits, which say little of how long a group takes: the long
# groups of a suite with a large per-case limit (fewer cases a group, so a
# smaller limit) started last and kept the pass waiting on them alone. The
# first pass's times of the same cases, where this run made them, give the
# order instead; a group costs the sum of its cases' times. The first pass
# groups the cases too, differently where this pass leaves some out: each
# case of a group it timed counts an equal share of that group's time.
set(costs_known FALSE)
if(FIRST_PASS_COSTS AND EXISTS "${FIRST_PASS_COSTS}" AND FIRST_PASS_TESTS AND EXISTS "${FIRST_PASS_TESTS}")
  file(STRINGS "${FIRST_PASS_TESTS}" first_tests REGEX "^add_test\\(")
  file(STRINGS "${FIRST_PASS_COSTS}" cost_lines REGEX "^${TEST_TARGET}\\..+ [0-9]+ [0-9.e+-]+$")
  foreach(cost_line IN LISTS cost_lines)
    # A test that never ran there (skipped) is listed with no runs and its
    # COST in place of a time: it stays unknown.
    string(REGEX MATCH "^(${TEST_TARGET}\\..+) [1-9][0-9]* ([0-9]+)(\\.([0-9]*))?(e-[0-9]+)?$" matched "${cost_line}")
    if(NOT matched)
      continue()
    endif()
    set(milliseconds 0) # under a millisecond, written with an exponent
    if(NOT CMAKE_MATCH_5)
      # Milliseconds, in whole numbers for math(EXPR).
      string(SUBSTRING "${CMAKE_MATCH_4}000" 0 3 fraction)
      math(EXPR milliseconds "${CMAKE_MATCH_2} * 1000 + 1${fraction} - 1000")
    endif()
    set("test_ms_${CMAKE_MATCH_1}" ${milliseconds})
  endforeach()
  foreach(first_test IN LISTS first_tests)
    if(NOT first_test MATCHES "^add_test\\(\\[==\\[([^]]+)\\]==\\].*\\[==\\[--gtest_filter=([^]]+)\\]==\\]\\)$")
      continue()
    endif()
    set(timed "${CMAKE_MATCH_1}")
    string(REPLACE ":" ";" members "${CMAKE_MATCH_2}")
    if(NOT DEFINED "test_ms_${timed}")
      continue()
    endif()
    set(costs_known TRUE)
    list(LENGTH members size)
    math(EXPR share "${test_ms_${timed}} / ${size}")
    foreach(member IN LISTS members)
      set("group_ms_${member}" ${share})
    endforeach()
  endforeach()
endif()

# Parameter comments may hold list separators; they are dropped below.
string(REPLACE ";" "," output "${output}")
string(REPLACE "\n" ";" lines "${output}")
set(cases "")
set(suite "")
foreach(line IN LISTS lines)
  if(line MATCHES "^([^ #][^ ]*\\.)( .*)?$")
    set(suite "${CMAKE_MATCH_1}")
  elseif(suite AND line MATCHES "^  ([^ #][^ ]*)( .*)?$")
    set(name "${CMAKE_MATCH_1}")
    # Disabled cases stay out: they are there to be run by hand.
    if(NOT suite MATCHES "(^|/)DISABLED_" AND NOT name MATCHES "^DISABLED_")
      list(APPEND cases "${suite}${name}")
    endif()
  endif()
endforeach()

set(launcher "")
if(TEST_LAUNCHER)
  set(launcher "[==[${TEST_LAUNCHER}]==] ")
endif()

set(content "")
# A case named to be left out or run alone that the program does not list
# (renamed, say) becomes a failing test of that name, so the lists are kept
# true.
foreach(named IN LISTS FIRST_PASS_ONLY SERIAL_CASES HEAVY_CASES)
  list(FIND cases "${named}" at)
  if(at EQUAL -1)
    string(APPEND content "add_test([==[${TEST_TARGET}.${named}_NOT_LISTED]==] [==[${TEST_TARGET}.${named}_NOT_LISTED]==])\n")
  endif()
endforeach()
foreach(left_out IN LISTS FIRST_PASS_ONLY)
  list(REMOVE_ITEM cases "${left_out}")
endforeach()

# Adds the test that runs the cases of `group`, numbered `number` among the
# suite's groups, alone on the machine when `serial`, with `extra` properties.
macro(add_group_test serial extra)
  list(LENGTH group size)
  list(GET group 0 first)
  list(JOIN group ":" filter)
  math(EXPR timeout "${CASE_TIMEOUT} * ${size}")
  set(cost ${timeout})
  if(costs_known)
    # A case the first pass did not time (it never ran) counts a second.
    set(cost_ms 0)
    foreach(member IN LISTS group)
      if(DEFINED "group_ms_${member}")
        math(EXPR cost_ms "${cost_ms} + ${group_ms_${member}}")
      else()
        math(EXPR cost_ms "${cost_ms} + 1000")
      endif()
    endforeach()
    math(EXPR cost_seconds "${cost_ms} / 1000")
    math(EXPR cost_rest "${cost_ms} % 1000 + 1000")
    string(SUBSTRING "${cost_rest}" 1 3 cost_rest)
    set(cost "${cost_seconds}.${cost_rest}")
  endif()
  # A lone case is named as itself; a group by its first case, so the
  # summary line says where to look.
  if(size EQUAL 1)
    set(name "${TEST_TARGET}.${first}")
  else()
    set(name "${TEST_TARGET}.group${number}.${first}")
  endif()
  string(APPEND content
    "add_test([==[${name}]==] ${launcher}[==[${TEST_EXECUTABLE}]==] [==[--gtest_filter=${filter}]==])\n"
    "set_tests_properties([==[${name}]==] PROPERTIES WORKING_DIRECTORY [==[${TEST_WORKING_DIR}]==]"
    " TIMEOUT ${timeout} COST ${cost} LABELS ${TEST_LABEL} RUN_SERIAL ${serial}"
    " FIXTURES_REQUIRED ${TEST_FIXTURES}${extra})\n")
  math(EXPR number "${number} + 1")
  set(group "")
endmacro()

list(LENGTH cases count)
set(group "")
set(number 1)
foreach(case IN LISTS cases)
  # (list(FIND): ctest reads this file under the old policies, without
  # if(IN_LIST).)
  list(FIND SERIAL_CASES "${case}" serial_at)
  list(FIND HEAVY_CASES "${case}" heavy_at)
  if(serial_at GREATER -1 OR heavy_at GREATER -1)
    if(group)
      add_group_test(${TEST_SERIAL} "")
    endif()
    set(group "${case}")
    if(serial_at GREATER -1)
      add_group_test(TRUE "")
    else()
      add_group_test(${TEST_SERIAL} " PROCESSORS ${HEAVY_PROCESSORS}")
    endif()
    continue()
  endif()
  list(APPEND group "${case}")
  list(LENGTH group size)
  if(size EQUAL CASES_PER_GROUP)
    add_group_test(${TEST_SERIAL} "")
  endif()
endforeach()
if(group)
  add_group_test(${TEST_SERIAL} "")
endif()
if(count EQUAL 0)
  string(APPEND content "message(STATUS [==[${TEST_TARGET} lists no cases]==])\n")
endif()
file(WRITE "${CTEST_FILE}" "${content}")
