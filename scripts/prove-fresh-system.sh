#!/usr/bin/env bash
# Runs the README's two commands the way a new user meets them: on a fresh
# Debian 12 system made from Debian's own packages, from a fresh clone, the
# test command first and then the studio command (under Xvfb, up to its
# first screen, with a screenshot). A machine that already has the packages
# hides every missing step; such a system shows them. Each account runs in
# a system of its own:
#   root  the commands run as root
#   user  the commands run as a user with passwordless sudo
# In each system, before anything is installed, a user whose sudo needs a
# password runs the package step without a terminal and must be told so in
# one sentence, with nothing installed.
#
# Run by hand, as root, before a change to the set-up steps lands (it takes
# about an hour per account; on a shared machine start it under nice): not
# part of the test command.
#   prove-fresh-system.sh [root] [user]      (both when none is named)
# VELMORA_PROOF_DIR (default: a folder velmora-proof beside the clone) holds
# the systems while they run and the results (logs, timings, screenshots)
# afterwards; each system is unmounted and removed whatever happens.
# VELMORA_JOBS (default 8) is handed to the commands. What is proven is the
# clone's committed HEAD.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/env.sh"

SELF=prove-fresh-system.sh
[ "$(id -u)" -eq 0 ] || { echo "$SELF: making and entering a system needs root: run it as root (for example through sudo)." >&2; exit 1; }
accounts=("$@")
[ "${#accounts[@]}" -gt 0 ] || accounts=(root user)
for account in "${accounts[@]}"; do
  case "$account" in root | user) ;; *) echo "$SELF: unknown account '$account': name root, user or both." >&2; exit 2 ;; esac
done

"$REPO_ROOT/scripts/install-deps.sh" debootstrap slirp4netns

RELEASE=bookworm
PROOF_DIR="${VELMORA_PROOF_DIR:-$(dirname "$REPO_ROOT")/velmora-proof}"
PROOF_JOBS="${VELMORA_JOBS:-8}"
REVISION="$(git -C "$REPO_ROOT" rev-parse HEAD)"
[ -z "$(git -C "$REPO_ROOT" status --porcelain --untracked-files=no)" ] ||
  echo "== $SELF: the clone has changes that are not committed; the proof runs $REVISION without them" >&2

# The machine's own Debian mirror: the first archive entry of the release
# in apt's lists, of either form.
mirror_lists="$(mktemp -d)"
"$REPO_ROOT/scripts/debian-source-list.sh" "$mirror_lists" "$RELEASE"
MIRROR="$(
  { sed -n 's/^deb-src \(\[[^]]*\] \)\{0,1\}\([^ ]*\) '"$RELEASE"' .*/\2/p' "$mirror_lists/sources.list" 2>/dev/null
    awk -v release="$RELEASE" '/^URIs:/ { uri = $2 } /^Suites:/ { for (i = 2; i <= NF; i++) if ($i == release) print uri }' \
      "$mirror_lists/sources.list.d/debian-src.sources" 2>/dev/null; } | head -n 1
)"
rm -rf "$mirror_lists"
[ -n "$MIRROR" ] || { echo "$SELF: apt's lists name no mirror for $RELEASE itself: add one." >&2; exit 1; }

results="$PROOF_DIR/results-$(date -u +%Y%m%dT%H%M%SZ)"
mkdir -p "$results"
summary="$results/summary.txt"
echo "revision $REVISION, mirror $MIRROR, VELMORA_JOBS=$PROOF_JOBS" | tee "$summary"

system=""
mounted=()
network=""
# Processes still running inside the system (the studio, its X server, a
# build a failed step left) hold its mounts: they are ended first, found by
# their root folder.
end_processes_inside() {
  local pid root signal
  for signal in TERM KILL; do
    for pid in /proc/[0-9]*; do
      root="$(readlink "$pid/root" 2>/dev/null)" || continue
      [ "$root" = "$system" ] || continue
      kill "-$signal" "${pid#/proc/}" 2>/dev/null || true
    done
    sleep 2
  done
}
tear_down() {
  [ -n "$system" ] || return 0
  end_processes_inside
  # The system's way out runs on the machine's side, not inside.
  if [ -n "$network" ]; then
    kill "$network" 2>/dev/null || true
    wait "$network" 2>/dev/null || true
    network=""
  fi
  local i
  for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do
    umount "${mounted[$i]}" 2>/dev/null || umount -l "${mounted[$i]}" || true
  done
  mounted=()
  # What the commands mounted inside themselves (a suite's network
  # namespaces under /run/netns), deepest first.
  # (No such mount is no failure: under pipefail, grep's finding none
  # ended the whole tear-down here, before the system was removed.)
  { findmnt -rn -o TARGET | grep "^$system/" || true; } | sort -r | while read -r target; do
    umount "$target" 2>/dev/null || umount -l "$target" || true
  done
  # Removed only with nothing of the machine's own mounted inside.
  if findmnt -rn -o TARGET | grep -q "^$system\(/\|$\)"; then
    echo "== $SELF: $system still has mounts; it is left for removal by hand" >&2
  else
    rm -rf --one-file-system "$system"
  fi
  system=""
}
finish() {
  local rc=$?
  tear_down
  [ "$rc" -eq 0 ] || echo "== failed (exit $rc); logs in $results" | tee -a "$summary"
  echo "== results in $results" | tee -a "$summary"
}
trap finish EXIT
trap 'exit 130' INT TERM

mount_into() {
  local target="$system$1"
  shift
  mkdir -p "$target"
  mount "$@" "$target"
  mounted+=("$target")
}

# Runs a command line inside the system as the account, without a terminal,
# with a plain environment (as a login would give it).
inside() {
  local who="$1" line="$2" home=/root
  [ "$who" = root ] || home="/home/$who"
  nsenter --ipc="$system/.ipc" --net="$system/.net" chroot "$system" /usr/sbin/runuser -u "$who" -- /usr/bin/env -i HOME="$home" USER="$who" LOGNAME="$who" \
    PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8 SHELL=/bin/bash \
    /bin/bash -c "$line" </dev/null
}

# Each "== phase" line of a run, with the instrumented Qt's and FFmpeg's shares.
phase_lines() {
  grep -E "^== (phase '[^']+' took|whole run took|the [A-Za-z ]+ build took)" "$1" || true
  grep -E "^[0-9]+% tests passed|tests passed, [0-9]+ tests failed" "$1" || true
}

prove() {
  local account="$1" who home log rc start
  who=root
  [ "$account" = root ] || who=velmora
  home=/root
  [ "$who" = root ] || home="/home/$who"
  system="$PROOF_DIR/system-$account"
  [ ! -e "$system" ] || { echo "$SELF: $system is there from an earlier run: remove it (after unmounting what is mounted inside)." >&2; exit 1; }
  echo "== $account: making a fresh $RELEASE system in $system" | tee -a "$summary"
  start=$(date +%s)
  debootstrap --include=git,ca-certificates,sudo "$RELEASE" "$system" "$MIRROR" >"$results/$account-debootstrap.log" 2>&1
  echo "   debootstrap took $(( $(date +%s) - start )) s" | tee -a "$summary"
  # The machine's way to its mirror (proxies, checks), its name and its
  # resolver; the lists stay debootstrap's own one-line sources.list.
  cp -a /etc/apt/apt.conf.d/. "$system/etc/apt/apt.conf.d/"
  cp /etc/resolv.conf /etc/hosts "$system/etc/"
  # The system's root is a mount of its own, as a machine's is: a folder
  # is in no mount seen from inside, and the free space of every path
  # there (Qt's storage information) would read as none.
  mount_into / --bind "$system"
  mount_into /proc -t proc proc
  mount_into /sys -t sysfs sysfs
  mount_into /dev --bind /dev
  mount_into /dev/pts --bind /dev/pts
  mount_into /dev/shm -t tmpfs -o mode=1777 tmpfs
  # System V shared memory and semaphores of its own, as a machine has: in
  # the machine's, a segment of another user's program whose key (from a
  # file's inode) met the studio's made the studio take itself for a second
  # instance and stop at its "already running" box.
  touch "$system/.ipc"
  unshare --ipc="$system/.ipc" true
  mounted+=("$system/.ipc")
  # A network of its own, as a machine has, reaching the outside through
  # slirp4netns: in the machine's, X servers listen on abstract sockets that
  # no chroot keeps apart, so xvfb-run inside took a display number an X
  # server outside (another proof's, a developer's xvfb-run) also held, and
  # a suite's child met that server and was refused ("Authorization
  # required"). Its loopback is its own too, as the suites' peers expect.
  touch "$system/.net"
  unshare --net="$system/.net" true
  mounted+=("$system/.net")
  local ready answer=""
  ready="$results/.$account-network-ready"
  mkfifo "$ready"
  slirp4netns --configure --mtu=65520 --disable-host-loopback --netns-type=path --ready-fd=3 \
    "$system/.net" tap0 3>"$ready" >"$results/$account-network.log" 2>&1 &
  network=$!
  # It writes "1", with no end of line, once the network is up.
  read -r -t 30 answer <"$ready" || true
  rm -f "$ready"
  [ "$answer" = 1 ] || { echo "$SELF: the system's network did not come up (see $account-network.log)." >&2; return 1; }
  # slirp4netns answers names at its own address.
  echo "nameserver 10.0.2.3" >"$system/etc/resolv.conf"

  # A user whose sudo asks for a password, without a terminal: one sentence,
  # nothing installed.
  chroot "$system" useradd -m -s /bin/bash asker
  echo 'asker:a-password-nobody-types' | chroot "$system" chpasswd
  echo 'asker ALL=(ALL) ALL' >"$system/etc/sudoers.d/asker"
  git clone -q --no-local "$REPO_ROOT" "$system/home/asker/velmora"
  git -C "$system/home/asker/velmora" checkout -q "$REVISION"
  chroot "$system" chown -R asker: /home/asker/velmora
  rc=0
  inside asker 'cd ~/velmora && setsid --wait ./scripts/install-deps.sh' >"$results/$account-asker.log" 2>&1 || rc=$?
  if [ "$rc" -ne 0 ] && grep -q "no terminal is there to ask for it" "$results/$account-asker.log" &&
    ! chroot "$system" dpkg-query -W -f='${db:Status-Abbrev}' cmake 2>/dev/null | grep -q '^ii'; then
    echo "   password-needing sudo without a terminal: exit $rc, told: $(cat "$results/$account-asker.log")" | tee -a "$summary"
  else
    echo "   password-needing sudo without a terminal: NOT as due (exit $rc, see $account-asker.log)" | tee -a "$summary"
    return 1
  fi

  if [ "$who" != root ]; then
    chroot "$system" useradd -m -s /bin/bash "$who"
    echo "$who ALL=(ALL) NOPASSWD: ALL" >"$system/etc/sudoers.d/$who"
  fi
  git clone -q --no-local "$REPO_ROOT" "$system$home/velmora"
  git -C "$system$home/velmora" checkout -q "$REVISION"
  chroot "$system" chown -R "$who:" "$home/velmora"

  echo "== $account: the test command, first" | tee -a "$summary"
  log="$results/$account-run-tests.log"
  rc=0
  start=$(date +%s)
  inside "$who" "cd ~/velmora && VELMORA_JOBS=$PROOF_JOBS ./scripts/run-tests.sh" >"$log" 2>&1 || rc=$?
  echo "   exit $rc after $(( $(date +%s) - start )) s" | tee -a "$summary"
  phase_lines "$log" | sed 's/^/   /' | tee -a "$summary"
  [ "$rc" -eq 0 ]

  echo "== $account: the studio command, under Xvfb" | tee -a "$summary"
  log="$results/$account-run-studio.log"
  inside "$who" 'Xvfb :7 -screen 0 1920x1080x24 -nolisten tcp >/tmp/xvfb.log 2>&1 & echo $! >/tmp/xvfb.pid' 
  start=$(date +%s)
  touch "$system/tmp/studio-started"
  inside "$who" "cd ~/velmora && DISPLAY=:7 VELMORA_JOBS=$PROOF_JOBS ./scripts/run-studio.sh" >"$log" 2>&1 &
  local studio=$! studio_log="" shown=""
  # Up to its first box or screen: a window of the studio's is shown (the
  # box of a check at start comes before any screen, and before the log
  # names it); the log says which screen when one is.
  while kill -0 "$studio" 2>/dev/null && [ $(( $(date +%s) - start )) -lt 1800 ]; do
    shown="$(inside "$who" 'DISPLAY=:7 xdotool search --onlyvisible --name "Ревидовуз|Velmora" getwindowname %@ 2>/dev/null' |
      head -n 1)" || true
    [ -z "$shown" ] || break
    sleep 2
  done
  studio_log="$(find "$system$home" -name revidovuz_log.txt -newer "$system/tmp/studio-started" 2>/dev/null | head -n 1)"
  if [ -z "$shown" ]; then
    echo "   no window of the studio was shown (see $account-run-studio.log)" | tee -a "$summary"
    return 1
  fi
  echo "   a window was up $(( $(date +%s) - start )) s after the command started: \"$shown\"; the log's last line:" \
    "$(tail -n 1 "$studio_log" 2>/dev/null)" | tee -a "$summary"
  # The first box may follow the screen: a screenshot now and one later.
  inside "$who" 'DISPLAY=:7 import -window root /tmp/studio-shown.png'
  sleep 20
  inside "$who" 'DISPLAY=:7 import -window root /tmp/studio-later.png'
  cp "$system/tmp/studio-shown.png" "$results/$account-studio-shown.png"
  cp "$system/tmp/studio-later.png" "$results/$account-studio-later.png"
  [ -z "$studio_log" ] || cp "$studio_log" "$results/$account-studio-log.txt"
  echo "   screenshots: $account-studio-shown.png, $account-studio-later.png" | tee -a "$summary"
  kill "$studio" 2>/dev/null || true
  tear_down
}

for account in "${accounts[@]}"; do
  prove "$account"
done
