#!/usr/bin/env bash
# Runs one test program on an X server of its own, then stops the server.
#
# Suites that drive the pointer and the keyboard (xdotool, focus, drags), or
# open real windows whose activation a neighbour's window could take, would
# otherwise share the test command's one X server with every other test and
# had to run alone. On a server of their own they run beside the others.
#
# The server picks a free display number itself (-displayfd), so two cases
# started in the same instant never race for one number, as `xvfb-run -a`
# can. Listing the cases (ctest's discovery) needs no server.
set -u

for argument in "$@"; do
  if [ "$argument" = "--gtest_list_tests" ]; then
    exec "$@"
  fi
done

if ! command -v Xvfb >/dev/null 2>&1; then
  echo "RunOnOwnDisplay: Xvfb is not installed (scripts/install-deps.sh installs it)" >&2
  exit 1
fi

folder=$(mktemp -d "${TMPDIR:-/tmp}/velmora-display-XXXXXX") || exit 1
xvfb_pid=""
stop_server() {
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null
    wait "$xvfb_pid" 2>/dev/null
    xvfb_pid=""
  fi
  rm -rf "$folder"
}
# ctest ends a test that ran out of time with a signal: the server goes too.
trap 'stop_server; exit 143' TERM
trap 'stop_server; exit 130' INT
trap 'stop_server; exit 129' HUP

# The same screen as the test command's own server.
Xvfb -displayfd 3 -screen 0 1920x1080x24 +extension GLX -nolisten tcp -noreset \
  3>"$folder/display" 2>"$folder/server.log" &
xvfb_pid=$!

# The number is written once the server accepts clients. The ceiling only
# bounds a server that never comes up.
number=""
for _ in $(seq 1 600); do
  number=$(head -n 1 "$folder/display" 2>/dev/null)
  [ -n "$number" ] && break
  if ! kill -0 "$xvfb_pid" 2>/dev/null; then
    break
  fi
  sleep 0.05
done
if [ -z "$number" ]; then
  echo "RunOnOwnDisplay: the X server did not start:" >&2
  cat "$folder/server.log" >&2
  stop_server
  exit 1
fi

export DISPLAY=":$number"
# The test command's cookie is for its own server; this one takes local
# clients without one.
unset XAUTHORITY
"$@" &
test_pid=$!
# A trap runs only between commands: wait in a way it can interrupt, and
# pass the signal on to the test.
trap 'kill -TERM "$test_pid" 2>/dev/null; wait "$test_pid" 2>/dev/null; stop_server; exit 143' TERM
trap 'kill -INT "$test_pid" 2>/dev/null; wait "$test_pid" 2>/dev/null; stop_server; exit 130' INT
wait "$test_pid"
status=$?
stop_server
exit "$status"
