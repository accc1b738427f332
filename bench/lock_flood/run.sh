#!/usr/bin/env bash
# The game's title in frames a second, first alone, then while 12 processes of
# another user (nobody) connect in a loop to a name nobody holds (their load
# alone), then to the game's single-instance lock; then a
# second start of the same user, which must raise the running copy and exit,
# during the flood. The game runs on a private Xvfb with SDL's software
# renderer; its presents are counted by a preloaded shim.
#   sudo bench/lock_flood/run.sh [BUILD_DIR]     (root: to act as nobody)
# SECONDS_PER_SIDE (8) is the length of each measurement; FLOOD_NICE (0) the
# flooders' nice value: on a machine busy with other work their CPU load alone
# slows the game, which the free-name side shows.
# Runs in a network namespace of its own, so no game of the machine is met.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../../build}" && pwd)
if [[ -z "${LOCK_FLOOD_NETNS:-}" ]]; then
  LOCK_FLOOD_NETNS=1 exec unshare -n "$0" "$build"
fi
[[ $(id -u) == 0 ]] || { echo "run as root (the flood is another user's)"; exit 2; }
seconds=${SECONDS_PER_SIDE:-8}
nice=${FLOOD_NICE:-0}  # e.g. 19: the flooders take only spare CPU, leaving what the lock costs
load=$(cut -d' ' -f1-3 /proc/loadavg)
tmp=$(mktemp -d)
pids=()
cleanup() { for p in "${pids[@]}"; do kill -9 "$p" 2>/dev/null || true; done; rm -rf "$tmp"; }
trap cleanup EXIT
cc -O2 -shared -fPIC -o "$tmp/count.so" "$here/present_count.c" -ldl
cc -O2 -o "$tmp/flood" "$here/flood.c"

Xvfb -displayfd 3 -nolisten tcp -screen 0 1024x768x24 3>"$tmp/displayfd" >/dev/null 2>&1 &
pids+=($!)
disown
for _ in $(seq 100); do [[ -s "$tmp/displayfd" ]] && break; sleep 0.1; done
display=":$(head -n1 "$tmp/displayfd")"

export DISPLAY=$display SDL_RENDER_DRIVER=software SDL_AUDIODRIVER=dummy
(cd "$build/bin" && PRESENT_LOG="$tmp/presents" LD_PRELOAD="$tmp/count.so" exec ./varnosk 2>"$tmp/game.err") &
game=$!
pids+=($game)
# The lock: the abstract socket the game listens on.
lock_name() {
  local inodes
  inodes=$(ls -l /proc/$game/fd 2>/dev/null | grep -o 'socket:\[[0-9]*\]' | tr -dc '0-9\n' | paste -sd' ')
  awk -v inodes=" $inodes " '$4 == "00010000" && substr($8, 1, 1) == "@" && index(inodes, " " $7 " ") {
    print substr($8, 2); exit }' /proc/$game/net/unix 2>/dev/null
}
name=
for _ in $(seq 200); do name=$(lock_name); [[ -n "$name" ]] && break; sleep 0.05; done
[[ -n "$name" ]] || { echo "the game holds no lock"; cat "$tmp/game.err"; exit 1; }
sleep 2  # past the loading

# Frames a second over the next $seconds, from the shim's log, then the game
# thread's time on a CPU and waiting for one (ms a second, from schedstat):
# a game slowed by the machine's load waits, one slowed by its own work runs.
fps() {
  local from to s0 s1
  from=$(tail -n1 "$tmp/presents")
  s0=$(cat /proc/$game/task/$game/schedstat)
  sleep "$seconds"
  to=$(tail -n1 "$tmp/presents")
  s1=$(cat /proc/$game/task/$game/schedstat)
  awk -v a="$from" -v b="$to" -v s="$s0" -v t="$s1" 'BEGIN { split(a, x, " "); split(b, y, " ");
    split(s, p, " "); split(t, q, " "); d = y[1] - x[1];
    if (d <= 0) { print "0 (no frame)"; exit }
    printf "%5.1f   (game thread: %.0f ms/s on a CPU, %.0f ms/s waiting for one)\n",
      (y[2] - x[2]) / d, (q[1] - p[1]) / 1e6 / d, (q[2] - p[2]) / 1e6 / d }'
}
alone=$(fps)
# The same flood at a name nobody holds: what the flooders' load alone costs
# the game on this machine.
flooders=()
for _ in $(seq 12); do nice -n "$nice" "$tmp/flood" "$name:decoy" & flooders+=($!); disown; done
pids+=("${flooders[@]}")
sleep 1
decoy=$(fps)
for p in "${flooders[@]}"; do kill -9 "$p"; done
for _ in $(seq 12); do nice -n "$nice" "$tmp/flood" "$name" & pids+=($!); disown; done
sleep 1
flooded=$(fps)
start=$(date +%s.%N)
second=0
(cd "$build/bin" && exec ./varnosk 2>"$tmp/second.err") || second=$?
took=$(echo "$(date +%s.%N) - $start" | bc)
alive=no; kill -0 "$game" 2>/dev/null && alive=yes
kill -TERM "$game"; wait "$game" || true

echo "load average before the run:                           $load (flooders at nice $nice)"
echo "title frames a second, alone:                          $alone"
echo "title frames a second, 12 flooders at a free name:     $decoy"
echo "title frames a second, 12 flooders at the game's lock: $flooded"
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { split(a, x, " "); split(b, y, " "); printf "%.3f\n", x[1] / y[1] }'; }
echo "ratio lock flood/alone:                                $(ratio "$flooded" "$alone")"
echo "ratio lock flood/free-name flood:                      $(ratio "$flooded" "$decoy")"
echo "second start during the flood: exit $second after ${took}s, first still running: $alive"
[[ -s "$tmp/second.err" ]] && { echo "second start said:"; cat "$tmp/second.err"; }
[[ -s "$tmp/game.err" ]] && { echo "the game said:"; cat "$tmp/game.err"; }
exit 0
