#!/usr/bin/env bash
# Runs the first pass of the test command while every core is kept busy by
# stress-ng: a test that only passes on an idle machine fails here.
# stress-ng is installed for this check only; the test command does not
# need it.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/env.sh"

"$REPO_ROOT/scripts/install-deps.sh" stress-ng

stress-ng --cpu "$(nproc)" --cpu-method matrixprod --quiet &
stress_pid=$!
trap 'kill "$stress_pid" 2>/dev/null || true; wait "$stress_pid" 2>/dev/null || true' EXIT

VELMORA_SKIP_SANITIZE=1 "$REPO_ROOT/scripts/run-tests.sh"
