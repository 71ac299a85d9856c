#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test:
# first the whole suite, then the libraries that allow it again under
# AddressSanitizer and UndefinedBehaviorSanitizer, then the suites whose
# subject runs threads against the GUI thread under ThreadSanitizer.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/env.sh"

# Each phase prints its wall time, so a slow phase shows in every log.
phase_start=0
phase() {
  local now
  now=$(date +%s)
  if [ -n "${phase_name:-}" ]; then
    echo "== phase '$phase_name' took $((now - phase_start)) s"
  fi
  phase_name="$1"
  phase_start=$now
  # Free space at each phase, of the tree and of the tests' temporary
  # folders: a build or a test that runs out of disk shows where.
  [ -n "$phase_name" ] && echo "== disk before '$phase_name': $(df -Ph "$REPO_ROOT" | awk 'NR == 2 { print $4 }') free," \
    "temporary folder $(df -Ph "${TMPDIR:-/tmp}" | awk 'NR == 2 { print $4 }') free"
  return 0
}
run_start=$(date +%s)
# The instrumented builds run in a session of their own beside the first
# test pass; a run that stops early takes them down too.
instrumented_builds_pid=""
# Under set -e a failed kill (the builds have ended: the whole run passed)
# would end the exit trap itself, with a failure.
stop_instrumented_builds() {
  if [ -n "$instrumented_builds_pid" ]; then
    kill -- "-$instrumented_builds_pid" 2>/dev/null || true
  fi
  return 0
}
trap 'stop_instrumented_builds; phase ""; echo "== whole run took $(( $(date +%s) - run_start )) s"' EXIT

phase installation
# The ThreadSanitizer pass also builds Qt's base libraries and FFmpeg's
# libraries from source. Every package is installed here, in the
# foreground, where sudo can still ask for a password; and what those
# builds would lack is said now, not after the first pass, from a session
# that no one can answer.
qt_tsan_packages=()
ffmpeg_tsan_packages=()
if [ "${VELMORA_SKIP_TSAN:-0}" != "1" ]; then
  qt_tsan_packages_line="$("$REPO_ROOT/scripts/build-tsan-qt.sh" --packages)"
  read -ra qt_tsan_packages <<<"$qt_tsan_packages_line"
  ffmpeg_tsan_packages_line="$("$REPO_ROOT/scripts/build-tsan-ffmpeg.sh" --packages)"
  read -ra ffmpeg_tsan_packages <<<"$ffmpeg_tsan_packages_line"
fi
"$REPO_ROOT/scripts/install-deps.sh" "${qt_tsan_packages[@]}" "${ffmpeg_tsan_packages[@]}"
if [ "${VELMORA_SKIP_TSAN:-0}" != "1" ]; then
  "$REPO_ROOT/scripts/build-tsan-qt.sh" --check
  "$REPO_ROOT/scripts/build-tsan-ffmpeg.sh" --check
fi

# One X server for the whole run: OpenGL tests draw into it, widget tests
# use the offscreen platform. Without -noreset the server resets each time
# its last client leaves and refuses the clients that connect meanwhile: a
# test that starts in that moment fails with "could not connect to display".
XVFB=(xvfb-run -a -s "-screen 0 1920x1080x24 +extension GLX -noreset")
export VELMORA_REQUIRE_OPENCL=1 # PoCL is installed: GPU suites fail rather than skip without a device

phase configure
velmora_configure "$BUILD_DIR" -DVELMORA_BUILD_TESTS=ON
phase build
cmake --build "$BUILD_DIR" -j "$JOBS"
# The first run's output of each failed test (its last lines), from
# ctest's own log: a failure that does not come back on the second run
# still shows what it was.
print_first_failures() {
  local log="$1/Testing/Temporary/LastTest.log" failed="$1/Testing/Temporary/LastTestsFailed.log"
  [ -f "$log" ] && [ -f "$failed" ] || return 0
  echo "== the first run's output of the failed tests"
  cut -d: -f2- "$failed" | while read -r name; do
    echo "-- $name"
    awk -v name="$name" '
      $0 ~ ("^[0-9]+/[0-9]+ Testing: " name "$") { inside = 1 }
      inside { print }
      inside && index($0, "\"" name "\" end time:") == 1 { exit }
    ' "$log" | tail -n 80
  done
}

# Runs ctest in a build folder; when tests fail, runs the failed ones again
# with their output, so that the end of the log shows what went wrong (and
# whether it happens again), then fails.
run_ctest() {
  local dir="$1"
  shift
  if (cd "$dir" && "${XVFB[@]}" ctest --output-on-failure -j "$JOBS" --timeout 300 "$@"); then
    return 0
  fi
  print_first_failures "$dir"
  local only_tracer=0
  [ "${TOLERATE_LSAN_TRACER:-0}" = "1" ] && only_tracer_crashes "$dir" && only_tracer=1
  echo "== the failed tests once more, with their output"
  if (cd "$dir" && "${XVFB[@]}" ctest --rerun-failed --output-on-failure --timeout 300) && [ "$only_tracer" = "1" ]; then
    echo "== every failure above was the leak checker's own crash at exit, and the rerun checked them all: passed"
    return 0
  fi
  return 1
}

# True when every failed test passed its own checks and failed only because
# the leak checker's tracer crashed at exit ("Tracer caught signal"): the
# checker then reported nothing about the test, so its rerun decides.
only_tracer_crashes() {
  local log="$1/Testing/Temporary/LastTest.log" failed="$1/Testing/Temporary/LastTestsFailed.log"
  [ -f "$log" ] && [ -f "$failed" ] || return 1
  local name output
  while read -r name; do
    output=$(awk -v name="$name" '
      $0 ~ ("^[0-9]+/[0-9]+ Testing: " name "$") { inside = 1 }
      inside { print }
      inside && index($0, "\"" name "\" end time:") == 1 { exit }
    ' "$log")
    grep -q "Tracer caught signal" <<<"$output" || return 1
    grep -q "LeakSanitizer has encountered a fatal error" <<<"$output" || return 1
    grep -q "^\[  PASSED  \]" <<<"$output" || return 1
    grep -qE "ERROR: (AddressSanitizer|LeakSanitizer): detected|runtime error:" <<<"$output" && return 1
  done < <(cut -d: -f2- "$failed")
  return 0
}

# Each instrumented build: its folder, its log and the file its status
# and time go to once it is over.
instrumented_builds=()
SAN_DIR="$REPO_ROOT/build-sanitize"
if [ "${VELMORA_SKIP_SANITIZE:-0}" != "1" ]; then
  phase "sanitizer configure"
  # Clang builds the instrumented tree: that build is the largest part of a
  # cold run's compiling, and GCC's undefined-behaviour checks alone cost it
  # nearly as much again as the rest of an -O1 compile, where clang's cost
  # it a fraction. The plain build, which ships and is benchmarked, stays
  # GCC's; two compilers also see more of the code's faults than one.
  # The first pass's times order the sanitizer groups (see VelmoraShardTests.cmake).
  CC=clang CXX=clang++ velmora_configure "$SAN_DIR" -DVELMORA_BUILD_TESTS=ON -DVELMORA_SANITIZE=ON \
    -DCMAKE_BUILD_TYPE=Debug -DVELMORA_FIRST_PASS_COSTS="$BUILD_DIR/Testing/Temporary/CTestCostData.txt"
  rm -f "$SAN_DIR/instrumented-build.status"
  instrumented_builds+=("$SAN_DIR" "$SAN_DIR/sanitizer-build.log" "$SAN_DIR/instrumented-build.status")
fi
TSAN_DIR="$REPO_ROOT/build-tsan"
if [ "${VELMORA_SKIP_TSAN:-0}" != "1" ]; then
  phase "thread sanitizer configure"
  # Built as the sanitizer tree is (clang, Debug at -O1), and only the
  # suites marked TSAN with what they link.
  CC=clang CXX=clang++ velmora_configure "$TSAN_DIR" -DVELMORA_BUILD_TESTS=ON -DVELMORA_TSAN=ON \
    -DCMAKE_BUILD_TYPE=Debug -DVELMORA_FIRST_PASS_COSTS="$BUILD_DIR/Testing/Temporary/CTestCostData.txt"
  rm -f "$TSAN_DIR/instrumented-build.status" "$TSAN_DIR/qt-build.status" "$TSAN_DIR/ffmpeg-build.status"
  instrumented_builds+=("$TSAN_DIR" "$TSAN_DIR/thread-sanitizer-build.log" "$TSAN_DIR/instrumented-build.status")
  # The pass's suites load Qt's base libraries and FFmpeg's libraries built
  # with ThreadSanitizer (each built once per machine and kept outside the
  # tree), after the ThreadSanitizer build in the same low-priority session.
  instrumented_builds+=(qt "$TSAN_DIR/qt-build.log" "$TSAN_DIR/qt-build.status")
  instrumented_builds+=(ffmpeg "$TSAN_DIR/ffmpeg-build.log" "$TSAN_DIR/ffmpeg-build.status")
fi
instrumented_builds_start=$(date +%s)
if [ "${#instrumented_builds[@]}" -gt 0 ]; then
  # The first test pass leaves much of the machine idle (cases waiting on
  # peers, timers and their X servers, a tail of long cases), and the
  # sanitizer build used to wait for all of it. At the lowest priority the
  # builds take only what the tests leave, so they see no more load than
  # beside any other build (the loaded check runs them beside stress-ng at
  # full priority). They run one after the other, the sanitizer build
  # first: its tests can start while the ThreadSanitizer build goes on.
  # A new session is a new scheduling group where the kernel groups by
  # session (autogroup), and a group's share does not heed its members'
  # nice value: the group itself is set to the lowest priority as well.
  setsid --wait sh -c '
    echo 19 > /proc/self/autogroup 2>/dev/null
    jobs=$1
    shift
    scripts=$1
    shift
    while [ $# -ge 3 ]; do
      start=$(date +%s)
      rc=0
      if [ "$1" = qt ] || [ "$1" = ffmpeg ]; then
        VELMORA_JOBS=$jobs nice -n 19 "$scripts/build-tsan-$1.sh" >"$2" 2>&1 || rc=$?
      else
        nice -n 19 cmake --build "$1" --target all_tests -j "$jobs" >"$2" 2>&1 || rc=$?
      fi
      echo "$rc $(( $(date +%s) - start ))" >"$3.part" && mv "$3.part" "$3"
      shift 3
    done' sh "$JOBS" "$REPO_ROOT/scripts" "${instrumented_builds[@]}" &
  instrumented_builds_pid=$!
fi

# Waits for the instrumented build of a folder, prints its log and how long
# it took, and fails the run when it failed.
wait_for_instrumented_build() {
  local dir="$1" log="$2" name="$3" status="${4:-$1/instrumented-build.status}"
  while [ ! -e "$status" ] && kill -0 "$instrumented_builds_pid" 2>/dev/null; do
    sleep 2
  done
  cat "$log"
  local rc=1 took=0
  [ -e "$status" ] && read -r rc took <"$status"
  echo "== the $name build took $took s, ended $(( $(date +%s) - instrumented_builds_start )) s after the" \
    "instrumented builds started beside the first test pass"
  [ "$rc" = 0 ] || { echo "== the $name build failed"; exit "$rc"; }
}

# ctest lists each program's cases before it starts a test, one program
# after the other: most of a minute with the machine idle. Listed side by
# side first, they leave it only the groups to read (a listing that fails
# here fails again, with its output, in ctest).
list_groups() {
  (cd "$1" && find . -name '*_groups_include.cmake' -print0 >groups-includes.list &&
    "${XVFB[@]}" xargs -0 -P "$JOBS" -n 1 -a groups-includes.list cmake -DVELMORA_GROUPS_ONLY=ON -P \
      >/dev/null 2>&1) || true
}

phase tests
list_groups "$BUILD_DIR"
run_ctest "$BUILD_DIR"

# The leak check stops every thread of the process at its exit; Mesa's
# software rasteriser threads, still winding down then, now and again
# crash the checker's tracer ("Tracer caught signal 11"), which fails a
# test that passed. Drawing on the calling thread gives the same pictures
# and leaves the checker nothing to trip over; the ThreadSanitizer pass
# then sees no threads of the driver's own either.
export LP_NUM_THREADS=0
if [ "${VELMORA_SKIP_SANITIZE:-0}" != "1" ]; then
  phase "sanitizer build"
  wait_for_instrumented_build "$SAN_DIR" "$SAN_DIR/sanitizer-build.log" sanitizer
  phase "sanitizer tests"
  # A whole-program suite can still end with a thread winding down under
  # the tracer; such a test's failure is the checker's, not the test's, and
  # its rerun (with the leak check whole) decides.
  # The checker misreads a block of dynamic thread storage as the layout of
  # an older C library whenever the block's address happens to fall just
  # so, and then scans a range that is not memory and crashes its tracer;
  # which suites it hits moves with the heap's layout. Without following
  # dynamic thread storage the checker has fewer roots, so it can only
  # report more, never hide a leak.
  export ASAN_OPTIONS=detect_leaks=1:intercept_tls_get_addr=0 UBSAN_OPTIONS=print_stacktrace=1 \
      LSAN_OPTIONS="suppressions=$REPO_ROOT/tests/support/lsan.supp"
  list_groups "$SAN_DIR"
  TOLERATE_LSAN_TRACER=1 run_ctest "$SAN_DIR" -L sanitize
fi

if [ "${VELMORA_SKIP_TSAN:-0}" != "1" ]; then
  phase "thread sanitizer build"
  wait_for_instrumented_build "$TSAN_DIR" "$TSAN_DIR/thread-sanitizer-build.log" "ThreadSanitizer"
  phase "thread sanitizer Qt build"
  wait_for_instrumented_build "$TSAN_DIR" "$TSAN_DIR/qt-build.log" "ThreadSanitizer Qt" "$TSAN_DIR/qt-build.status"
  phase "thread sanitizer FFmpeg build"
  wait_for_instrumented_build "$TSAN_DIR" "$TSAN_DIR/ffmpeg-build.log" "ThreadSanitizer FFmpeg" \
    "$TSAN_DIR/ffmpeg-build.status"
  phase "thread sanitizer tests"
  # Asked once the build is over: it may have found a whole build another
  # user made, and a folder that does not hold the libraries would leave
  # the suites on Debian's Qt without a word.
  QT_TSAN_DIR="$("$REPO_ROOT/scripts/build-tsan-qt.sh" --print-dir)"
  [ -f "$QT_TSAN_DIR/built.stamp" ] || { echo "== no instrumented Qt in $QT_TSAN_DIR after its build"; exit 1; }
  # A report ends the process with a status of its own, so it fails its
  # test; the suppressions name only outside libraries' own internals (see
  # the file), and the second stack of a lock-order report shows where the
  # other lock was taken.
  export TSAN_OPTIONS="suppressions=$REPO_ROOT/tests/support/tsan.supp:halt_on_error=1:exitcode=66:second_deadlock_stack=1"
  list_groups "$TSAN_DIR"
  # The software OpenGL driver is not built with the detector, which would
  # misread the hand-offs of its own threads: besides its rasteriser threads
  # (above), its shader disk cache's are not started either.
  export MESA_SHADER_CACHE_DISABLE=true
  # GLib is not built with the detector either: its slice allocator keeps
  # blocks in per-thread magazines and hands whole slabs from thread to
  # thread under locks of its own, which the detector cannot see, so a slab
  # one event dispatcher's thread took and another freed was reported as a
  # race of posix_memalign with free. Its blocks come from malloc instead.
  export G_SLICE=always-malloc
  # Only these suites load the instrumented Qt (its platform plugins
  # first); Debian's other Qt modules load beside it. They find the
  # instrumented FFmpeg by a search path of their own (see CMakeLists.txt).
  LD_LIBRARY_PATH="$QT_TSAN_DIR/lib${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}" QT_PLUGIN_PATH="$QT_TSAN_DIR/plugins" \
    run_ctest "$TSAN_DIR" -L tsan
fi
