#!/bin/sh
# Runs one capture station in a network namespace of its own, joined to
# this machine by a veth pair on a private /29: this side .1, the
# station .2. The station finds the server by searching that subnet.
# The namespace and the pair go when the script ends, however it ends.
#   netns_station.sh NAME SUBNET(a.b.c) STATION-PROGRAM ARGS...
set -eu
name="$1"; subnet="$2"; shift 2
host="vh$name"; peer="vp$name"; ns="vz$name"
cleanup() {
    [ -n "${child:-}" ] && kill "$child" 2>/dev/null || true
    ip netns del "$ns" 2>/dev/null || true
    ip link del "$host" 2>/dev/null || true
}
trap cleanup EXIT
trap 'exit 143' TERM INT HUP
ip netns add "$ns"
ip link add "$host" type veth peer name "$peer"
ip link set "$peer" netns "$ns"
ip addr add "$subnet.1/29" dev "$host"
ip link set "$host" up
ip -n "$ns" addr add "$subnet.2/29" dev "$peer"
ip -n "$ns" link set "$peer" up
ip -n "$ns" link set lo up
echo "namespace $ns"
ip netns exec "$ns" "$@" --bind "$subnet.2" --search "$subnet.1" --mask 255.255.255.248 &
child=$!
wait "$child"
