# Run by ctest (through a test include file) before the tests of a suite are
# known: lists the cases of a GoogleTest program and adds one ctest test per
# group of consecutive cases, each running its group by an explicit
# --gtest_filter. A sanitized program takes about a second to start, so one
# process per case spent most of the sanitizer pass starting programs; a
# group shares one start, and the filter in the test's command names every
# case it runs, so a failed group's log still shows which case failed.
#
# Expects: TEST_TARGET, TEST_EXECUTABLE, TEST_WORKING_DIR, CASES_PER_GROUP,
# CASE_TIMEOUT (s), TEST_LABEL, TEST_SERIAL, TEST_FIXTURES, DISCOVERY_TIMEOUT
# (s), CTEST_FILE, FIRST_PASS_ONLY (cases left out, a list); TEST_LAUNCHER,
# when not empty, runs the program (an X server of its own); FIRST_PASS_COSTS,
# when not empty, the first pass's CTestCostData.txt.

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
# names a case as gtest_discover_tests does: by its parameter's value
# instead of a numbered index ("Name/177" for "Name/0  # GetParam() = 177";
# a named one keeps the whole listed line), by its type after the name,
# under the suite's part before the first slash ("Sizes.Name<int>" for
# suite "Sizes/Suite/0.  # TypeParam = int").
set(costs_known FALSE)
if(FIRST_PASS_COSTS AND EXISTS "${FIRST_PASS_COSTS}")
  file(STRINGS "${FIRST_PASS_COSTS}" cost_lines REGEX "^${TEST_TARGET}\\..+ [0-9]+ [0-9.e+-]+$")
  foreach(cost_line IN LISTS cost_lines)
    # A case that never ran there (skipped) is listed with no runs and its
    # COST in place of a time: it stays unknown.
    string(REGEX MATCH "^${TEST_TARGET}\\.(.+) [1-9][0-9]* ([0-9]+)(\\.([0-9]*))?(e-[0-9]+)?$" matched "${cost_line}")
    if(NOT matched)
      continue()
    endif()
    set(costs_known TRUE)
    set(timed "${CMAKE_MATCH_1}")
    set(milliseconds 0) # under a millisecond, written with an exponent
    if(NOT CMAKE_MATCH_5)
      # Milliseconds, in whole numbers for math(EXPR).
      string(SUBSTRING "${CMAKE_MATCH_4}000" 0 3 fraction)
      math(EXPR milliseconds "${CMAKE_MATCH_2} * 1000 + 1${fraction} - 1000")
    endif()
    set("case_ms_${timed}" ${milliseconds})
    # A value printed as its bytes (an address among them) differs from run
    # to run: such a case is also found by its name without the value.
    string(REGEX REPLACE " +#.*" "" bare "${timed}")
    set("bare_ms_${bare}" ${milliseconds})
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
    set(timed_suite "${suite}")
    set(timed_type "")
    if(line MATCHES "^([^/]*)/.*TypeParam = (.*)$")
      set(timed_suite "${CMAKE_MATCH_1}.")
      set(timed_type "<${CMAKE_MATCH_2}>")
    endif()
  elseif(suite AND line MATCHES "^  ([^ #][^ ]*)( .*)?$")
    set(name "${CMAKE_MATCH_1}")
    # Disabled cases stay out, as they do in the first pass.
    if(NOT suite MATCHES "(^|/)DISABLED_" AND NOT name MATCHES "^DISABLED_")
      list(APPEND cases "${suite}${name}")
      set(timed_name "${name}")
      if(line MATCHES "#")
        string(STRIP "${line}" timed_name)
        string(REGEX REPLACE "/[0-9]+[ #]+GetParam\\(\\) = " "/" timed_name "${timed_name}")
      endif()
      set(timed "${timed_suite}${timed_name}${timed_type}")
      if(DEFINED "case_ms_${timed}")
        set("group_ms_${suite}${name}" "${case_ms_${timed}}")
      elseif(DEFINED "bare_ms_${suite}${name}")
        set("group_ms_${suite}${name}" "${bare_ms_${suite}${name}}")
      endif()
    endif()
  endif()
endforeach()

set(launcher "")
if(TEST_LAUNCHER)
  set(launcher "[==[${TEST_LAUNCHER}]==] ")
endif()

set(content "")
# A case named to be left out that the program does not list (renamed,
# say) becomes a failing test of that name, so the list is kept true.
foreach(left_out IN LISTS FIRST_PASS_ONLY)
  list(FIND cases "${left_out}" at)
  if(at EQUAL -1)
    string(APPEND content "add_test([==[${TEST_TARGET}.${left_out}_NOT_LISTED]==] [==[${TEST_TARGET}.${left_out}_NOT_LISTED]==])\n")
  else()
    list(REMOVE_AT cases ${at})
  endif()
endforeach()
list(LENGTH cases count)
set(group "")
set(index 0)
set(in_group 0)
foreach(case IN LISTS cases)
  list(APPEND group "${case}")
  math(EXPR in_group "${in_group} + 1")
  list(LENGTH group size)
  math(EXPR done "${index} + ${size}")
  if(in_group EQUAL CASES_PER_GROUP OR done EQUAL count)
    math(EXPR number "${index} / ${CASES_PER_GROUP} + 1")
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
    # A lone case keeps the first pass's name; a group is named by its first
    # case, so the summary line says where to look.
    if(size EQUAL 1)
      set(name "${TEST_TARGET}.${first}")
    else()
      set(name "${TEST_TARGET}.group${number}.${first}")
    endif()
    string(APPEND content
      "add_test([==[${name}]==] ${launcher}[==[${TEST_EXECUTABLE}]==] [==[--gtest_filter=${filter}]==])\n"
      "set_tests_properties([==[${name}]==] PROPERTIES WORKING_DIRECTORY [==[${TEST_WORKING_DIR}]==]"
      " TIMEOUT ${timeout} COST ${cost} LABELS ${TEST_LABEL} RUN_SERIAL ${TEST_SERIAL}"
      " FIXTURES_REQUIRED ${TEST_FIXTURES})\n")
    math(EXPR index "${index} + ${size}")
    set(group "")
    set(in_group 0)
  endif()
endforeach()
if(count EQUAL 0)
  string(APPEND content "message(STATUS [==[${TEST_TARGET} lists no cases]==])\n")
endif()
file(WRITE "${CTEST_FILE}" "${content}")
