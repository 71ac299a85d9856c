#!/usr/bin/env bash
# Runs the first pass of the test command while every core is kept busy by
# stress-ng: a test that only passes on an idle machine fails here.
# stress-ng is installed for this check only; the test command does not
# need it. The build runs before the load starts: the check is about the
# tests, and a build under load only takes longer.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/env.sh"

"$REPO_ROOT/scripts/install-deps.sh" stress-ng
velmora_configure "$BUILD_DIR" -DVELMORA_BUILD_TESTS=ON
cmake --build "$BUILD_DIR" -j "$JOBS"

stress-ng --cpu "$(nproc)" --cpu-method matrixprod --quiet &
stress_pid=$!
trap 'kill "$stress_pid" 2>/dev/null || true; wait "$stress_pid" 2>/dev/null || true' EXIT

VELMORA_SKIP_SANITIZE=1 "$REPO_ROOT/scripts/run-tests.sh"
