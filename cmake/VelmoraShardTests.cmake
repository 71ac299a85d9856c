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
# when not empty, runs the program (an X server of its own).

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
    # Disabled cases stay out, as they do in the first pass.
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
      " TIMEOUT ${timeout} COST ${timeout} LABELS ${TEST_LABEL} RUN_SERIAL ${TEST_SERIAL}"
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
