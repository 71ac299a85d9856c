#!/usr/bin/env bash
# Starts the program, checks that it is still running after two seconds
# (no crash at start-up), then asks it to end with SIGTERM.
set -u
"$1" &
pid=$!
sleep 2
if ! kill -0 "$pid" 2>/dev/null; then
  wait "$pid"; echo "Velmora ended early with status $?"; exit 1
fi
kill -TERM "$pid"
wait "$pid" 2>/dev/null
exit 0
