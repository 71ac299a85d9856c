# Helpers shared by every folder of the tree.
include_guard(GLOBAL)
include(${CMAKE_CURRENT_LIST_DIR}/VelmoraLibraryPch.cmake)

# velmora_add_folders(ROOTS dir... [EXCLUDE dir...])
# Adds every folder below the roots that holds a CMakeLists.txt.
function(velmora_add_folders)
  cmake_parse_arguments(ARG "" "" "ROOTS;EXCLUDE" ${ARGN})
  foreach(root IN LISTS ARG_ROOTS)
    if(NOT IS_DIRECTORY ${PROJECT_SOURCE_DIR}/${root})
      continue()
    endif()
    file(GLOB_RECURSE lists CONFIGURE_DEPENDS
         RELATIVE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/${root}/CMakeLists.txt
         ${PROJECT_SOURCE_DIR}/${root}/*/CMakeLists.txt)
    list(SORT lists)
    foreach(list_file IN LISTS lists)
      get_filename_component(dir ${list_file} DIRECTORY)
      set(skip FALSE)
      foreach(ex IN LISTS ARG_EXCLUDE)
        if(dir STREQUAL ex OR dir MATCHES "^${ex}/")
          set(skip TRUE)
        endif()
      endforeach()
      if(NOT skip)
        add_subdirectory(${PROJECT_SOURCE_DIR}/${dir} ${PROJECT_BINARY_DIR}/${dir})
      endif()
    endforeach()
  endforeach()
endfunction()

# velmora_library(<target> SOURCES ... [PUBLIC_DEPS ...] [PRIVATE_DEPS ...] [QT])
# One library per folder. Headers are included by their path from the
# repository root ("Sources/Utils/Threads/CriticalLock.h").
# QT turns on moc, uic and rcc for the folder.
function(velmora_library target)
  cmake_parse_arguments(ARG "QT" "" "SOURCES;PUBLIC_DEPS;PRIVATE_DEPS" ${ARGN})
  add_library(${target} STATIC ${ARG_SOURCES})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR}/generated)
  target_link_libraries(${target} PUBLIC ${ARG_PUBLIC_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  if(ARG_QT)
    set_target_properties(${target} PROPERTIES AUTOMOC ON AUTOUIC ON AUTORCC ON)
  endif()
  velmora_unity_target(${target})
  # Their precompiled headers and unity batches are settled once every
  # library and its links exist (velmora_library_pch, velmora_unity_batches).
  set_property(GLOBAL APPEND PROPERTY VELMORA_LIBRARY_TARGETS ${target})
endfunction()

# Unity builds: a target's sources compiled in batches, each batch one
# translation unit, so the headers they share (Qt, OpenCV, Eigen, gtest,
# the standard library) are parsed, and the templates they share
# instantiated and compiled, once a batch instead of once a file. That is
# most of a cold build's time, for the libraries and the test programs
# alike. A batch must mean what its files mean alone: VelmoraUnityScan.py
# puts files whose file-scope declarations would clash into different
# batches and keeps out of them every source whose declarations would
# reach the files after it (see there); CMake itself keeps out sources with
# flags of their own.
option(VELMORA_UNITY_BUILD "Compile the libraries' and test programs' sources in unity batches" ON)
set(VELMORA_UNITY_BATCH_SIZE 8 CACHE STRING "Sources per unity batch")
set(VELMORA_UNITY_SCAN ${CMAKE_CURRENT_LIST_DIR}/VelmoraUnityScan.py)
if(VELMORA_UNITY_BUILD)
  find_package(Python3 COMPONENTS Interpreter)
  if(NOT Python3_Interpreter_FOUND)
    message(STATUS "No Python 3 to choose which sources may share a unity batch: no unity build")
    set(VELMORA_UNITY_BUILD OFF)
  endif()
endif()

# The scan names each batch's sources (UNITY_GROUP); a source it names in
# no batch compiles alone.
function(velmora_unity_target target)
  if(NOT VELMORA_UNITY_BUILD)
    return()
  endif()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
  set_property(GLOBAL APPEND PROPERTY VELMORA_UNITY_TARGETS ${target})
endfunction()

# velmora_compiled_sources(<out paths> <target>)
# The absolute paths of the C and C++ sources a target compiles, leaving out
# the ones named by generator expressions.
function(velmora_compiled_sources out_paths target)
  get_target_property(sources ${target} SOURCES)
  get_target_property(source_dir ${target} SOURCE_DIR)
  set(paths "")
  foreach(source IN LISTS sources)
    if(NOT source MATCHES "\\.(c|cc|cpp|cxx)$" OR source MATCHES "^\\$<")
      continue()
    endif()
    get_filename_component(path "${source}" ABSOLUTE BASE_DIR "${source_dir}")
    list(APPEND paths "${path}")
  endforeach()
  set(${out_paths} "${paths}" PARENT_SCOPE)
endfunction()

# velmora_unity_batches()
# Called once every library and test program exists: scans their sources,
# makes the batches, and checks at every build that an edit since has not
# changed them.
function(velmora_unity_batches)
  get_property(targets GLOBAL PROPERTY VELMORA_UNITY_TARGETS)
  if(NOT VELMORA_UNITY_BUILD OR NOT targets)
    return()
  endif()
  set(manifest "")
  set(scanned "")
  foreach(target IN LISTS targets)
    velmora_compiled_sources(paths ${target})
    foreach(path IN LISTS paths)
      # Generated sources compile alone: the scan cannot wait for what the
      # build makes, and a compiled-in resource registers itself when its
      # object is linked, which in a batch would happen wherever any file
      # of the batch is used.
      cmake_path(IS_PREFIX PROJECT_BINARY_DIR "${path}" generated)
      if(generated)
        continue()
      endif()
      # Sources another step keeps out (the precompiled headers' text
      # readers) stay out.
      get_source_file_property(kept_out "${path}" TARGET_DIRECTORY ${target} SKIP_UNITY_BUILD_INCLUSION)
      if(EXISTS "${path}" AND NOT kept_out)
        string(APPEND manifest "${target}\t${path}\n")
        list(APPEND scanned "${path}")
      endif()
    endforeach()
  endforeach()
  set(dir ${PROJECT_BINARY_DIR}/unity)
  file(CONFIGURE OUTPUT ${dir}/sources.txt CONTENT "${manifest}" @ONLY)
  execute_process(COMMAND ${Python3_EXECUTABLE} ${VELMORA_UNITY_SCAN} ${VELMORA_UNITY_BATCH_SIZE} ${dir}/sources.txt
                          ${dir}/batches.cmake RESULT_VARIABLE scan_result)
  if(NOT scan_result EQUAL 0)
    message(FATAL_ERROR "Could not choose the sources of the unity batches")
  endif()
  include(${dir}/batches.cmake)
  add_custom_command(OUTPUT ${dir}/checked.stamp
    COMMAND ${Python3_EXECUTABLE} ${VELMORA_UNITY_SCAN} --check ${VELMORA_UNITY_BATCH_SIZE} ${dir}/sources.txt
            ${dir}/batches.cmake
    COMMAND ${CMAKE_COMMAND} -E touch ${dir}/checked.stamp
    DEPENDS ${VELMORA_UNITY_SCAN} ${dir}/sources.txt ${scanned}
    COMMENT "Checking which sources may share a unity batch")
  add_custom_target(velmora_unity_check DEPENDS ${dir}/checked.stamp)
  foreach(target IN LISTS targets)
    add_dependencies(${target} velmora_unity_check)
  endforeach()
endfunction()

set(VELMORA_SHARD_TESTS_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/VelmoraShardTests.cmake)
# ctest's record of another build's test times (its Testing/Temporary/
# CTestCostData.txt): the test command points the sanitizer build at the
# first pass's, so that a group's cost is what its cases took there.
set(VELMORA_FIRST_PASS_COSTS "" CACHE FILEPATH "Test times of a first pass, for the sanitizer groups' order")
set(VELMORA_OWN_DISPLAY_LAUNCHER ${CMAKE_CURRENT_LIST_DIR}/RunOnOwnDisplay.sh)

# velmora_grouped_tests(<target> <cases per group> <case timeout> <label> <serial>
#                       [FIRST_PASS_ONLY Suite.Case ...] [SERIAL_CASES Suite.Case ...]
#                       [HEAVY_CASES n Suite.Case ...] [LAUNCHER <launcher>])
# Registers a suite's cases as ctest tests, consecutive cases sharing one
# process (see VelmoraShardTests.cmake). Cases are listed when ctest starts,
# as gtest_discover_tests does, and again only after the program was
# rebuilt (or the first pass's times changed). ctest reads the suites one
# after the other, and a program takes up to a second to list its cases:
# `cmake -DVELMORA_GROUPS_ONLY=ON -P <suite>_groups_include.cmake` makes a
# suite's groups without registering them, so the test command makes them
# all side by side first.
function(velmora_grouped_tests target cases_per_group case_timeout label serial)
  cmake_parse_arguments(ARG "" "LAUNCHER" "FIRST_PASS_ONLY;SERIAL_CASES;HEAVY_CASES" ${ARGN})
  set(heavy_processors 1)
  if(ARG_HEAVY_CASES)
    list(POP_FRONT ARG_HEAVY_CASES heavy_processors)
  endif()
  set(base "${CMAKE_CURRENT_BINARY_DIR}/${target}_groups")
  # The first pass's tests file of this suite, in the same place of its own
  # build folder (the one holding Testing/ with its times).
  set(first_pass_tests "")
  if(VELMORA_FIRST_PASS_COSTS)
    get_filename_component(first_pass_build "${VELMORA_FIRST_PASS_COSTS}" DIRECTORY)
    get_filename_component(first_pass_build "${first_pass_build}/../.." ABSOLUTE)
    file(RELATIVE_PATH relative "${PROJECT_BINARY_DIR}" "${base}_tests.cmake")
    set(first_pass_tests "${first_pass_build}/${relative}")
  endif()
  string(CONCAT content
    "if(EXISTS \"$<TARGET_FILE:${target}>\")\n"
    "  if(NOT EXISTS \"${base}_tests.cmake\" OR\n"
    "     NOT \"${base}_tests.cmake\" IS_NEWER_THAN \"$<TARGET_FILE:${target}>\" OR\n"
    "     NOT \"${base}_tests.cmake\" IS_NEWER_THAN \"\${CMAKE_CURRENT_LIST_FILE}\" OR\n"
    "     (EXISTS [==[${VELMORA_FIRST_PASS_COSTS}]==] AND\n"
    "      NOT \"${base}_tests.cmake\" IS_NEWER_THAN [==[${VELMORA_FIRST_PASS_COSTS}]==]))\n"
    "    set(TEST_TARGET [==[${target}]==])\n"
    "    set(TEST_EXECUTABLE [==[$<TARGET_FILE:${target}>]==])\n"
    "    set(TEST_LAUNCHER [==[${ARG_LAUNCHER}]==])\n"
    "    set(TEST_WORKING_DIR [==[${CMAKE_CURRENT_BINARY_DIR}]==])\n"
    "    set(CASES_PER_GROUP ${cases_per_group})\n"
    "    set(CASE_TIMEOUT ${case_timeout})\n"
    "    set(TEST_LABEL ${label})\n"
    "    set(TEST_SERIAL ${serial})\n"
    "    set(FIRST_PASS_ONLY [==[${ARG_FIRST_PASS_ONLY}]==])\n"
    "    set(SERIAL_CASES [==[${ARG_SERIAL_CASES}]==])\n"
    "    set(HEAVY_CASES [==[${ARG_HEAVY_CASES}]==])\n"
    "    set(HEAVY_PROCESSORS ${heavy_processors})\n"
    "    set(FIRST_PASS_COSTS [==[${VELMORA_FIRST_PASS_COSTS}]==])\n"
    "    set(FIRST_PASS_TESTS [==[${first_pass_tests}]==])\n"
    "    set(TEST_FIXTURES velmora_user_folders)\n"
    "    set(DISCOVERY_TIMEOUT 60)\n"
    "    set(CTEST_FILE [==[${base}_tests.cmake]==])\n"
    "    include([==[${VELMORA_SHARD_TESTS_SCRIPT}]==])\n"
    "  endif()\n"
    "  if(NOT VELMORA_GROUPS_ONLY)\n"
    "    include(\"${base}_tests.cmake\")\n"
    "  endif()\n"
    "elseif(NOT VELMORA_GROUPS_ONLY)\n"
    "  add_test(${target}_NOT_BUILT ${target}_NOT_BUILT)\n"
    "endif()\n")
  file(GENERATE OUTPUT "${base}_include.cmake" CONTENT "${content}")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${base}_include.cmake")
endfunction()

# Every test program parses GoogleTest, much of the standard library and
# Qt's common headers, which were most of a test object's compile time.
# One precompiled copy of them is made per kind of test main and shared by
# every suite of that kind (REUSE_FROM). GCC takes a precompiled header
# only when the user's macros and code-generation options are those it was
# made with (otherwise it warns, -Winvalid-pch, and reads the headers as
# text), so a holder carries exactly what every test of its kind carries:
# its main's usage requirements, position-independent executable code, the
# test programs' debug level and their data folder. Qt's test headers stay
# out: they look at which Qt modules a program links, which differs between
# suites.
option(VELMORA_TEST_PCH "Share precompiled common headers between the test programs" ON)
# The test programs' own code generation in the optimised build; the
# precompiled headers' holders carry the same, so GCC takes their headers.
set(VELMORA_TEST_OPTIMISED_FLAGS $<$<CONFIG:RelWithDebInfo,Release>:-g0> $<$<CONFIG:RelWithDebInfo,Release>:-O1>)
# Most test code is compiled unoptimised, in both builds: its optimisation
# was a third of the instrumented build's test objects and an eighth of the
# optimised build's, and the code under test (the libraries) keeps its
# optimisation, so the checks see the same code. The suites under these
# folders run the mesh's, the devices' frame, the calibration's, the
# recorder's and the video code inlined from headers in their own objects;
# unoptimised, their cases took twice as long and more (a recorder suite
# fourteen times), so they keep -O1.
set(VELMORA_OPTIMISED_TEST_FOLDERS tests/Sources/Mesh tests/Sources/Device tests/Sources/Calibration tests/recorder
    tests/video)
set(VELMORA_TEST_UNOPTIMISED_FLAGS $<$<CONFIG:RelWithDebInfo,Release>:-g0> -O0)

# velmora_test_code_generation(<out flags> <out holder suffix>)
# The code generation of the suite declared in the current folder, and the
# suffix of the precompiled headers' holders built the same way (a header
# is taken only by objects compiled as it was).
function(velmora_test_code_generation out_flags out_suffix)
  set(${out_flags} ${VELMORA_TEST_OPTIMISED_FLAGS} PARENT_SCOPE)
  set(${out_suffix} "" PARENT_SCOPE)
  file(RELATIVE_PATH relative "${PROJECT_SOURCE_DIR}" "${CMAKE_CURRENT_SOURCE_DIR}")
  foreach(folder IN LISTS VELMORA_OPTIMISED_TEST_FOLDERS)
    if(relative STREQUAL folder OR relative MATCHES "^${folder}/")
      return()
    endif()
  endforeach()
  set(${out_flags} ${VELMORA_TEST_UNOPTIMISED_FLAGS} PARENT_SCOPE)
  set(${out_suffix} _unoptimised PARENT_SCOPE)
endfunction()
set(VELMORA_TEST_PCH_CORE_HEADERS
    <algorithm> <atomic> <chrono> <cmath> <condition_variable> <cstdint> <cstdio> <cstdlib> <cstring>
    <fstream> <functional> <limits> <map> <memory> <mutex> <random> <set> <sstream> <string> <thread>
    <utility> <vector>
    <gtest/gtest.h>
    <QByteArray> <QCoreApplication> <QDir> <QFile> <QFileInfo> <QJsonArray> <QJsonDocument> <QJsonObject>
    <QObject> <QProcess> <QString> <QStringList> <QTemporaryDir> <QThread> <QTimer>)
set(VELMORA_TEST_PCH_WIDGETS_HEADERS ${VELMORA_TEST_PCH_CORE_HEADERS}
    <QApplication> <QCheckBox> <QImage> <QLabel> <QLineEdit> <QPainter> <QPushButton> <QToolButton>
    <QWidget> <QtTest/qsignalspy.h>)

# velmora_test_pch_holder(<holder> <test main library> <headers...>)
# Called where no folder settings apply (tests/support), so that nothing
# but the test programs' own settings reaches the holder. A holder
# "<holder>_unoptimised" serves the unoptimised suites.
function(velmora_test_pch_holder holder main_library)
  if(NOT VELMORA_TEST_PCH)
    return()
  endif()
  velmora_test_pch_holder_built(${holder} ${main_library} "${VELMORA_TEST_OPTIMISED_FLAGS}" ${ARGN})
  velmora_test_pch_holder_built(${holder}_unoptimised ${main_library} "${VELMORA_TEST_UNOPTIMISED_FLAGS}" ${ARGN})
endfunction()

function(velmora_test_pch_holder_built holder main_library flags)
  add_library(${holder} OBJECT ${PROJECT_SOURCE_DIR}/cmake/TestPchHolder.cpp)
  # Test programs are executables: GCC refuses a header made with -fPIC
  # for code built with -fPIE.
  set_target_properties(${holder} PROPERTIES POSITION_INDEPENDENT_CODE OFF)
  target_compile_options(${holder} PRIVATE -fPIE ${flags})
  target_compile_definitions(${holder} PRIVATE
    VELMORA_TEST_DATA_DIR="${PROJECT_SOURCE_DIR}/tests/data")
  target_link_libraries(${holder} PRIVATE ${main_library})
  target_precompile_headers(${holder} PRIVATE ${ARGN})
endfunction()

# Support files that many suites list by path were compiled again for every
# suite: the scripted message boxes 90 times a build. The files named here
# are compiled once for all suites of a kind of test main instead (from the
# second suite that lists one). A file may be named only when nothing in it
# depends on its suite: no moc input (the suite's own moc runs on the
# headers it lists), no preprocessor test and no macro that a suite defines
# for itself (a lookup of the suite's folders, say); the scan below refuses
# the first two, a missing macro stops the build. The sanitizer build keeps
# compiling them per suite, as its suites are checked.
set(VELMORA_SHARED_TEST_SOURCES
    tests/screens/support/ScriptedBoxes.cpp
    tests/Module/Cloud/Common/CloudTestEnvironment.cpp
    tests/viewmodes/modes/ProgramModesFixture.cpp
    tests/widgets/messagebox/MessageBoxTestSupport.cpp)
function(velmora_test_source_is_shareable out file)
  set(${out} FALSE PARENT_SCOPE)
  file(RELATIVE_PATH relative "${PROJECT_SOURCE_DIR}" "${file}")
  if(VELMORA_SANITIZE OR NOT relative IN_LIST VELMORA_SHARED_TEST_SOURCES)
    return()
  endif()
  set(pending ${file})
  set(seen "")
  while(pending)
    list(POP_FRONT pending current)
    if(current IN_LIST seen OR NOT EXISTS "${current}")
      continue()
    endif()
    list(APPEND seen "${current}")
    file(READ "${current}" text)
    string(REPLACE "VELMORA_TEST_DATA_DIR" "" text "${text}")
    if(text MATCHES "Q_OBJECT|Q_GADGET|Q_NAMESPACE|\\.moc\"|moc_|VELMORA_|#[ \t]*(if|elif)")
      message(FATAL_ERROR "${relative} depends on the suite that compiles it; it cannot be shared")
    endif()
    get_filename_component(current_dir "${current}" DIRECTORY)
    string(REGEX MATCHALL "#include \"[^\"]+\"" includes "${text}")
    foreach(include IN LISTS includes)
      string(REGEX REPLACE "#include \"([^\"]+)\"" "\\1" header "${include}")
      if(header MATCHES "^tests/")
        list(APPEND pending "${PROJECT_SOURCE_DIR}/${header}")
      elseif(EXISTS "${current_dir}/${header}")
        list(APPEND pending "${current_dir}/${header}")
      endif()
    endforeach()
    string(REGEX REPLACE "\\.cpp$" ".h" own_header "${current}")
    list(APPEND pending "${own_header}")
  endwhile()
  set(${out} TRUE PARENT_SCOPE)
endfunction()

# velmora_test_shared_sources(<out sources> <out objects> <main library> <pch holder> <code generation> <deps>
#                             <sources...>)
# Splits a suite's sources into those it compiles itself and the object
# libraries it links instead (see above). Suites share a file's object only
# when they compile it alike: the same main and code generation (which the
# holder's name carries).
function(velmora_test_shared_sources out_sources out_objects main_library pch_holder code_generation deps)
  set(own "")
  set(objects "")
  foreach(source IN LISTS ARGN)
    get_filename_component(path "${source}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
    file(RELATIVE_PATH relative "${PROJECT_SOURCE_DIR}" "${path}")
    string(MAKE_C_IDENTIFIER "${relative}_${main_library}_${pch_holder}" key)
    set(object_library velmora_shared_${key})
    get_property(listed GLOBAL PROPERTY VELMORA_TEST_SOURCE_LISTED_${key})
    if(TARGET ${object_library})
      list(APPEND objects ${object_library})
      continue()
    endif()
    if(NOT listed)
      set_property(GLOBAL PROPERTY VELMORA_TEST_SOURCE_LISTED_${key} TRUE)
      list(APPEND own "${source}")
      continue()
    endif()
    velmora_test_source_is_shareable(shareable "${path}")
    if(NOT shareable)
      list(APPEND own "${source}")
      continue()
    endif()
    # Compiled as the suites' own sources are: the same main's usage
    # requirements, code generation, data folder and precompiled headers.
    add_library(${object_library} OBJECT "${path}")
    set_target_properties(${object_library} PROPERTIES POSITION_INDEPENDENT_CODE OFF)
    target_compile_options(${object_library} PRIVATE -fPIE ${code_generation})
    target_compile_definitions(${object_library} PRIVATE
      VELMORA_TEST_DATA_DIR="${PROJECT_SOURCE_DIR}/tests/data")
    target_link_libraries(${object_library} PRIVATE ${main_library} ${deps})
    if(TARGET ${pch_holder})
      target_precompile_headers(${object_library} REUSE_FROM ${pch_holder})
    endif()
    list(APPEND objects ${object_library})
  endforeach()
  set(${out_sources} "${own}" PARENT_SCOPE)
  set(${out_objects} "${objects}" PARENT_SCOPE)
endfunction()

# velmora_test(<target> SOURCES ... [DEPS ...] [QT | CORE_APP] [SANITIZE] [TSAN] [SERIAL] [ISOLATED]
#              [OWN_DISPLAY] [SERIAL_CASES Suite.Case ...] [FIRST_PASS_ONLY_CASES Suite.Case ...] [TIMEOUT s])
# A GoogleTest executable whose cases become CTest tests, consecutive cases
# sharing one process (see velmora_grouped_tests).
#  QT:       main() makes a QApplication; the offscreen platform is used
#            unless the test sets its own (GL tests need the X server that
#            the test command starts).
#  CORE_APP: main() makes a QCoreApplication (event loops, no windows).
#  SANITIZE: also built and run by the sanitizer pass: for suites whose own
#            library reads outside input, manages memory by hand or runs
#            threads. Suites of plain models and widgets run once.
#  TSAN:     built and run by the ThreadSanitizer pass (VELMORA_TSAN,
#            label "tsan"; the build makes no other suite): for suites
#            whose subject runs worker threads against the GUI thread or
#            against each other.
#  SERIAL:   each case runs while no other test does: for roads whose
#            simulated devices keep real time with each other across
#            processes (a camera following a turntable's angle), which a
#            machine full of other tests would put out of step. Suites that
#            drive the X server's pointer and keyboard take OWN_DISPLAY
#            instead: on the shared server other tests' windows would catch
#            their drags and keys.
#  SERIAL_CASES: SERIAL for the named cases only, each a test of its own,
#            where the rest of the suite keeps no real time between its
#            devices (the sanitizer pass runs the whole suite alone).
#  FIRST_PASS_ONLY_CASES: cases the sanitizer pass leaves out (the first
#            pass runs them all): further instances of a parametrised case
#            that differ from one kept there only after the code that
#            reads and writes memory, so they would take the same road.
#  HEAVY_CASES n Suite.Case ...: the named cases, each a test of its own,
#            count as n of ctest's parallel slots (PROCESSORS), for cases
#            that keep several cores busy: ctest -j then starts fewer others
#            beside them instead of running them alone.
#  OWN_DISPLAY: each test process gets an X server of its own
#            (RunOnOwnDisplay.sh), started for it and stopped after it: for
#            suites that drive the pointer and keyboard or open real windows
#            on the X server, which then need not run alone.
#  ISOLATED: each case runs in a process of its own: for suites whose
#            cases leave process-wide state (singletons, installed handlers,
#            the application's settings) that the next case in the same
#            process would find.
function(velmora_test target)
  cmake_parse_arguments(ARG "QT;CORE_APP;SANITIZE;TSAN;SERIAL;ISOLATED;OWN_DISPLAY" "TIMEOUT" "SOURCES;DEPS;SERIAL_CASES;HEAVY_CASES;FIRST_PASS_ONLY_CASES"
                        ${ARGN})
  if(VELMORA_SANITIZE AND NOT ARG_SANITIZE)
    return()
  endif()
  if(VELMORA_TSAN AND NOT ARG_TSAN)
    return()
  endif()
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 120)
  endif()
  # A case's limit stands for its cost: about 16 minutes of limits share one
  # process (eight cases of the default limit, one long road).
  math(EXPR cases_per_group "960 / ${ARG_TIMEOUT}")
  if(cases_per_group LESS 1 OR ARG_ISOLATED)
    set(cases_per_group 1)
  endif()
  # Instrumented programs run several times slower, and the sanitizer pass
  # runs the threaded scene and fusion suites side by side: the limit is
  # there to catch a hang, not to time them.
  if(VELMORA_SANITIZE)
    math(EXPR ARG_TIMEOUT "${ARG_TIMEOUT} * 2")
  endif()
  # ThreadSanitizer slows a threaded case more still: every memory access
  # and every lock of the instrumented code is recorded.
  if(VELMORA_TSAN)
    math(EXPR ARG_TIMEOUT "${ARG_TIMEOUT} * 3")
  endif()
  set(pch_holder velmora_test_pch_core)
  set(main_library velmora_test_main)
  if(ARG_QT)
    set(pch_holder velmora_test_pch_widgets)
    set(main_library velmora_test_main_qt)
  elseif(ARG_CORE_APP)
    set(main_library velmora_test_main_core)
  endif()
  velmora_test_code_generation(code_generation holder_suffix)
  set(pch_holder ${pch_holder}${holder_suffix})
  velmora_test_shared_sources(own_sources shared_objects ${main_library} ${pch_holder} "${code_generation}"
                              "${ARG_DEPS}" ${ARG_SOURCES})
  add_executable(${target} ${own_sources})
  target_link_libraries(${target} PRIVATE ${shared_objects})
  velmora_unity_target(${target})
  if(TARGET ${pch_holder})
    target_precompile_headers(${target} REUSE_FROM ${pch_holder})
    # Most suites declare no QObject of their own, and loading the header
    # into their empty moc file cost more than all those files did before.
    set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/mocs_compilation.cpp
                                PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
  endif()
  if(ARG_QT)
    target_link_libraries(${target} PRIVATE velmora_test_main_qt ${ARG_DEPS})
    set_target_properties(${target} PROPERTIES AUTOMOC ON AUTORCC ON)
  elseif(ARG_CORE_APP)
    target_link_libraries(${target} PRIVATE velmora_test_main_core ${ARG_DEPS})
    set_target_properties(${target} PROPERTIES AUTOMOC ON AUTORCC ON)
  else()
    target_link_libraries(${target} PRIVATE velmora_test_main ${ARG_DEPS})
  endif()
  # Test programs need no debug information in the optimised build: it is
  # a third of their compile time, and the sanitizer build keeps it. Nor do
  # they need -O2, and most need no optimisation at all (see
  # VELMORA_OPTIMISED_TEST_FOLDERS): the code under test is in the
  # libraries, which keep theirs.
  target_compile_options(${target} PRIVATE ${code_generation})
  # Fixture files are found through VELMORA_TEST_DATA_DIR (compiled in).
  target_compile_definitions(${target} PRIVATE
    VELMORA_TEST_DATA_DIR="${PROJECT_SOURCE_DIR}/tests/data")
  # One label only: a list would be split apart inside PROPERTIES.
  set(label unit)
  if(ARG_SANITIZE)
    set(label sanitize)
  endif()
  if(VELMORA_TSAN AND ARG_TSAN)
    set(label tsan)
  endif()
  set(serial FALSE)
  if(ARG_SERIAL OR ((VELMORA_SANITIZE OR VELMORA_TSAN) AND ARG_SERIAL_CASES))
    set(serial TRUE)
  endif()
  set(launcher "")
  if(ARG_OWN_DISPLAY)
    set(launcher ${VELMORA_OWN_DISPLAY_LAUNCHER})
  endif()
  # A suite's limit stands for its cost, so that on a fresh build without
  # timing data ctest starts the long suites first instead of leaving one to
  # run alone at the end. The sanitizer passes run a suite whole, alone on
  # the machine, when some of its cases must be (its groups mix cases).
  if(VELMORA_SANITIZE OR VELMORA_TSAN)
    velmora_grouped_tests(${target} ${cases_per_group} ${ARG_TIMEOUT} ${label} ${serial}
                          FIRST_PASS_ONLY ${ARG_FIRST_PASS_ONLY_CASES} LAUNCHER ${launcher})
  else()
    velmora_grouped_tests(${target} ${cases_per_group} ${ARG_TIMEOUT} ${label} ${serial}
                          SERIAL_CASES ${ARG_SERIAL_CASES} HEAVY_CASES ${ARG_HEAVY_CASES}
                          LAUNCHER ${launcher})
  endif()
  set_property(GLOBAL APPEND PROPERTY VELMORA_TEST_TARGETS ${target})
endfunction()

# velmora_bench(<target> SOURCES ... [DEPS ...] [GL])
#  GL: the benchmark draws on the render system (benchgl::GlReady): its main
#      holds the application and releases the render system before it, in
#      place of the benchmarks' common main.
# Every main returns non-zero once a row's output check failed
# (benchcheck::FailCheck in bench/support); a benchmark's own main, where it
# has one, is kept before the common one.
function(velmora_bench target)
  cmake_parse_arguments(ARG "GL" "" "SOURCES;DEPS" ${ARGN})
  if(ARG_GL)
    add_executable(${target} ${ARG_SOURCES} ${PROJECT_SOURCE_DIR}/bench/Sources/Mesh/Fusion/BenchGlMain.cpp)
    target_link_libraries(${target} PRIVATE velmora_bench_check benchmark::benchmark render_system
                          render_rendersystem Utils_Tasks_OpenCvLoops Qt5::Widgets ${ARG_DEPS})
    target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR})
  else()
    add_executable(${target} ${ARG_SOURCES})
    target_link_libraries(${target} PRIVATE velmora_bench_main velmora_bench_check benchmark::benchmark ${ARG_DEPS})
  endif()
endfunction()

# velmora_fuzz_target(<name> SOURCES ... [DEPS ...] [CORPUS dir...])
# A fuzz target for one reader of outside input: the sources define
# LLVMFuzzerTestOneInput. With VELMORA_FUZZ=ON (clang) it links libFuzzer;
# otherwise a replay main feeds it every file of its corpus folders (paths
# relative to the repository root), and CTest runs that replay in both the
# ordinary and the sanitizer pass. No fuzzing time is spent in CI.
function(velmora_fuzz_target name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;CORPUS" ${ARGN})
  # A reader of outside input runs no threads of its own: its replay is the
  # other passes' work, and the ThreadSanitizer build stays small.
  if(VELMORA_TSAN)
    return()
  endif()
  set(target fuzz_${name})
  add_executable(${target} ${ARG_SOURCES})
  target_link_libraries(${target} PRIVATE ${ARG_DEPS})
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR})
  target_compile_definitions(${target} PRIVATE
    VELMORA_TEST_DATA_DIR="${PROJECT_SOURCE_DIR}/tests/data")
  set(corpus_dirs "")
  foreach(dir IN LISTS ARG_CORPUS)
    list(APPEND corpus_dirs ${PROJECT_SOURCE_DIR}/${dir})
  endforeach()
  if(VELMORA_FUZZ)
    target_compile_options(${target} PRIVATE -fsanitize=fuzzer)
    target_link_options(${target} PRIVATE -fsanitize=fuzzer)
    set(replay_args -runs=0 ${corpus_dirs})
  else()
    target_link_libraries(${target} PRIVATE velmora_fuzz_replay)
    set(replay_args ${corpus_dirs})
  endif()
  set_target_properties(${target} PROPERTIES
    VELMORA_FUZZ_CORPUS "${corpus_dirs}"
    RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/fuzz)
  if(VELMORA_BUILD_TESTS)
    add_test(NAME fuzz.${name} COMMAND ${target} ${replay_args})
    set_tests_properties(fuzz.${name} PROPERTIES TIMEOUT 300 LABELS sanitize)
    set_property(GLOBAL APPEND PROPERTY VELMORA_TEST_TARGETS ${target})
  endif()
  set_property(GLOBAL APPEND PROPERTY VELMORA_FUZZ_TARGETS ${target})
endfunction()
