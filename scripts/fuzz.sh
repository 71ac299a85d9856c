#!/usr/bin/env bash
# Fuzzes every reader of outside input (one target per folder of tests/fuzz)
# for the given number of seconds each (default 60), with clang's libFuzzer
# under AddressSanitizer and UndefinedBehaviorSanitizer, in build-fuzz/.
# New inputs that widen coverage go to build-fuzz/fuzz-corpus/<Name>/, inputs
# that break a reader to build-fuzz/fuzz-findings/<Name>/: copy a finding into
# the target's corpus folder once its fault is mended, so CI replays it.
# CI never runs this; it replays the corpora as ordinary tests.
#
#   scripts/fuzz.sh [seconds] [Name...]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/env.sh"

SECONDS_EACH="${1:-60}"
shift || true
if ! [[ "$SECONDS_EACH" =~ ^[0-9]+$ ]] || [ "$SECONDS_EACH" -eq 0 ]; then
  echo "usage: scripts/fuzz.sh [seconds] [Name...]" >&2
  exit 2
fi

# The fuzzing compiler is on the list: the sanitizer pass builds with it too.
"$REPO_ROOT/scripts/install-deps.sh"

FUZZ_DIR="${VELMORA_FUZZ_DIR:-$REPO_ROOT/build-fuzz}"
CC=clang CXX=clang++ velmora_configure "$FUZZ_DIR" -DVELMORA_BUILD_TESTS=ON -DVELMORA_FUZZ=ON \
  -DVELMORA_SANITIZE=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo

if [ $# -gt 0 ]; then
  names=("$@")
else
  names=()
  for dir in "$REPO_ROOT"/tests/fuzz/*/; do
    name="$(basename "$dir")"
    [ -f "$dir/CMakeLists.txt" ] && [ "$name" != support ] && names+=("$name")
  done
fi
cmake --build "$FUZZ_DIR" --target "${names[@]/#/fuzz_}" -j "$JOBS"

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:allocator_may_return_null=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1}"
# Full stacks, so that Qt's own known leaks are told by name from a leak in
# the studio's use of Qt (Qt Core has no frame pointers): the suppression of
# all of Qt Core that the faster test passes need is left out.
grep -v '^leak:libQt5Core.so$' "$REPO_ROOT/tests/support/lsan.supp" > "$FUZZ_DIR/lsan-fuzz.supp"
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$FUZZ_DIR/lsan-fuzz.supp:fast_unwind_on_malloc=0}"
export QT_QPA_PLATFORM=offscreen

failed=()
for name in "${names[@]}"; do
  # The seed folders the target's CMakeLists.txt names after CORPUS.
  seeds=()
  for dir in $(sed -n 's/.*CORPUS\(.*\))/\1/p' "$REPO_ROOT/tests/fuzz/$name/CMakeLists.txt"); do
    seeds+=("$REPO_ROOT/$dir")
  done
  work="$FUZZ_DIR/fuzz-corpus/$name"
  findings="$FUZZ_DIR/fuzz-findings/$name"
  mkdir -p "$work" "$findings"
  echo "== $name: ${SECONDS_EACH} s"
  # New inputs go to the first folder only: the seed folders stay as they are.
  if ! "$FUZZ_DIR/fuzz/fuzz_$name" -max_total_time="$SECONDS_EACH" -rss_limit_mb=2560 -timeout=25 \
       -print_final_stats=1 -artifact_prefix="$findings/" "$work" "${seeds[@]}" \
       > "$FUZZ_DIR/fuzz-findings/$name.log" 2>&1; then
    failed+=("$name")
    echo "   broke: see $findings/ and $FUZZ_DIR/fuzz-findings/$name.log"
  else
    grep -E '^stat::number_of_executed_units' "$FUZZ_DIR/fuzz-findings/$name.log" | sed 's/^/   /' || true
  fi
done

if [ ${#failed[@]} -gt 0 ]; then
  echo "Readers that broke: ${failed[*]}" >&2
  exit 1
fi
echo "Every reader survived ${SECONDS_EACH} s of fuzzing."
