#!/usr/bin/env bash
# The game's start and its first stage on a private X server (Xvfb), as on a
# machine without a graphics card: exec to the first present (best of
# --starts starts, 3) with the start's phases and the present path taken,
# then a scripted stage 1 (Enter, F5, F1, fire held for --seconds s, 60,
# about as long as the ship lasts without moving) with the game's peak
# resident memory and its present rate. By default at 1920x1080 and
# 1366x768, and at the first size once more with SDL_RENDER_DRIVER=opengl:
# the game then makes the OpenGL renderer (on Mesa's CPU rasteriser, one
# thread), finds it a software one and lets it go, the start where a
# renderer must be made to learn what it is.
#
# With --desktop sway the same start is made under a headless sway (its own,
# run as nobody where the script runs as root: sway refuses root) at the
# first size (1920x1080), once on SDL's Wayland driver and once on its X11
# driver through sway's Xwayland: exec to the first present of each (best
# of --starts) and their ratio, then the mean cost of one present of each
# (from the game's 5-s timing lines, over 10 s of the title) and theirs.
#
#   bench/startup.sh [--desktop xvfb|sway] [--game PATH] [--size WxH]... [--seconds N] [--starts N] [--no-compare]
#
# --game defaults to build/bin/varnosk of this tree; a PATH is taken from the
# folder the script is started in. Goals (printed with each figure, each
# judged on the figure as printed): first present <= 0.5 s, peak resident
# memory <= 80 MB through the stage, at least 59 presents a second in every
# 5 s of the stage; under sway, native Wayland / Xwayland first present
# <= 1.2 and native Wayland / Xwayland present cost <= 1.5. Needs Xvfb and
# xdotool, or sway, Xwayland and xhost (scripts/install-deps has them).
# Each X server takes the first display number no other server holds, and
# the script prints the one it took.
# Runs in a network namespace of its own, so that it never meets (and raises)
# a game the user has running: the single-instance lock lives in the namespace.
set -euo pipefail
if [[ -z "${STARTUP_NETNS:-}" ]]; then
  if [[ $(id -u) == 0 ]]; then
    STARTUP_NETNS=1 exec unshare -n "$0" "$@"
  fi
  STARTUP_NETNS=1 exec unshare --user --map-current-user --net "$0" "$@"
fi

here=$(cd "$(dirname "$0")/.." && pwd)
game="$here/build/bin/varnosk"
sizes=()
seconds=60
starts=3
compare=1
desktop=xvfb
while [ $# -gt 0 ]; do
  case "$1" in
    --game) game=$2; shift 2 ;;
    --size) sizes+=("$2"); shift 2 ;;
    --seconds) seconds=$2; shift 2 ;;
    --starts) starts=$2; shift 2 ;;
    --no-compare) compare=0; shift ;;
    --desktop) desktop=$2; shift 2 ;;
    -h|--help) sed -n '2,/^set -euo/p' "$0" | sed '$d' | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "startup.sh: unknown argument $1" >&2; exit 2 ;;
  esac
done
case "$desktop" in
  xvfb) tools=(Xvfb xdotool) ;;
  sway) tools=(sway swaymsg Xwayland xhost setpriv) ;;
  *) echo "startup.sh: --desktop takes xvfb or sway, not $desktop" >&2; exit 2 ;;
esac
[ ${#sizes[@]} -eq 0 ] && sizes=(1920x1080 1366x768)
# The game is started from its own folder (its files lie beside it): a path
# given from here is made whole first.
[[ "$game" == /* ]] || game="$PWD/$game"
for tool in "${tools[@]}"; do
  command -v "$tool" >/dev/null || { echo "startup.sh: $tool is missing (scripts/install-deps installs it)" >&2; exit 1; }
done
[ -x "$game" ] || { echo "startup.sh: no game at $game (cmake --build build --target varnosk)" >&2; exit 1; }
for size in "${sizes[@]}"; do
  [[ "$size" =~ ^[0-9]+x[0-9]+$ ]] || { echo "startup.sh: --size takes WxH, not $size" >&2; exit 2; }
done

work=$(mktemp -d)
xvfb=""
sway=""
swaydir=""
gamepid=""
cleanup() {
  [ -n "$gamepid" ] && kill "$gamepid" 2>/dev/null && wait "$gamepid" 2>/dev/null || true
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null || true
  [ -n "$sway" ] && kill "$sway" 2>/dev/null && wait "$sway" 2>/dev/null || true
  [ -n "$swaydir" ] && rm -rf "$swaydir"
  rm -rf "$work"
}
trap cleanup EXIT

# Starts Xvfb at the size; sets display and xvfb. Xvfb takes the first
# display number without a live server's lock in /tmp. Other servers on the
# machine come and go in /tmp (their locks and sockets there are shared),
# but the game reaches its display through the abstract socket of the
# network namespace this script runs in, which no other server can hold:
# that socket being this Xvfb's is the check that the game meets it.
start_x() {
  rm -f "$work/displayfd"
  Xvfb -displayfd 3 -nolisten tcp -screen 0 "${1}x24" 3>"$work/displayfd" 2>"$work/xvfb.log" &
  xvfb=$!
  for _ in $(seq 100); do [ -s "$work/displayfd" ] && break; sleep 0.05; done
  local number
  number=$(head -n1 "$work/displayfd" | tr -d '\0')
  [[ "$number" =~ ^[0-9]+$ ]] || { echo "startup.sh: Xvfb did not start" >&2; cat "$work/xvfb.log" >&2; exit 1; }
  display=":$number"
  local inode held=""
  for inode in $(awk -v p="@/tmp/.X11-unix/X$number" '$8 == p { print $7 }' /proc/net/unix); do
    ls -l "/proc/$xvfb/fd" 2>/dev/null | grep -q "socket:\[$inode\]" && held=1
  done
  [ -n "$held" ] || {
    echo "startup.sh: X display $display in this network namespace is not the Xvfb started here (pid $xvfb holds no socket of it)" >&2
    exit 1
  }
  echo "   X display $display: the first number without a live server's lock, taken by Xvfb (pid $xvfb), whose socket it is in this network namespace"
}
stop_x() { kill "$xvfb"; wait "$xvfb" 2>/dev/null || true; xvfb=""; }

# Starts a headless sway with one output of the size and its Xwayland, which
# lets this user in; sets swaydir (its runtime folder), display and sway.
start_sway() {
  swaydir=$(mktemp -d)
  local as=()
  if [[ $(id -u) == 0 ]]; then
    chown 65534:65534 "$swaydir"
    as=(setpriv --reuid=65534 --regid=65534 --clear-groups)
  fi
  chmod 700 "$swaydir"
  {
    echo "output HEADLESS-1 resolution $1"
    echo "xwayland force"
    echo "exec xhost +si:localuser:$(id -un) >/dev/null 2>&1 && echo \$DISPLAY >$swaydir/display.part && mv $swaydir/display.part $swaydir/display"
  } >"$swaydir/config"
  chmod 644 "$swaydir/config"
  "${as[@]}" env -i HOME="$swaydir" XDG_RUNTIME_DIR="$swaydir" WLR_BACKENDS=headless WLR_RENDERER=pixman \
    WLR_LIBINPUT_NO_DEVICES=1 PATH=/usr/bin:/bin sway -c "$swaydir/config" >"$work/sway.log" 2>&1 &
  sway=$!
  for _ in $(seq 200); do [ -s "$swaydir/display" ] && break; sleep 0.05; done
  display=$(cat "$swaydir/display" 2>/dev/null || true)
  [ -n "$display" ] || { echo "startup.sh: sway with its Xwayland did not start" >&2; cat "$work/sway.log" >&2; exit 1; }
  echo "   X display $display: Xwayland's, on the first number no other server held, as sway picked it"
}
stop_sway() { kill "$sway"; wait "$sway" 2>/dev/null || true; sway=""; rm -rf "$swaydir"; swaydir=""; }

# Starts the game with its timing lines into $work/err; the wall-clock time
# just before its exec goes to $work/t0. Extra environment as arguments.
start_game() {
  rm -rf "$work/run" "$work/err"
  mkdir -m 700 "$work/run"
  (
    cd "$(dirname "$game")"
    echo "$EPOCHREALTIME" >"$work/t0"
    exec env -i DISPLAY="$display" XDG_RUNTIME_DIR="${swaydir:-$work/run}" HOME="${HOME:-/}" PATH=/usr/bin:/bin \
      VARNOSK_TIMING=1 LP_NUM_THREADS=1 "$@" "$game" 2>"$work/err"
  ) &
  gamepid=$!
}
stop_game() { kill "$gamepid" 2>/dev/null || true; wait "$gamepid" 2>/dev/null || true; gamepid=""; }

wait_for_line() {  # pattern, seconds
  for _ in $(seq $(($2 * 20))); do
    grep -q "$1" "$work/err" 2>/dev/null && return 0
    kill -0 "$gamepid" 2>/dev/null || return 1
    sleep 0.05
  done
  return 1
}

# Milliseconds from exec to the first present, and the phases, of the last start.
first_present_ms() { awk -v t0="$(cat "$work/t0")" '/^VARNOSK: timing: first present at/ { printf "%.0f", ($NF - t0) * 1000 }' "$work/err"; }
phases() {
  awk -v t0="$(cat "$work/t0")" '/^VARNOSK: timing: .* at [0-9.]+$/ {
      line = $0; sub(/^VARNOSK: timing: /, "", line); sub(/ at [0-9.]+$/, "", line)
      t = ($NF - t0) * 1000; printf "      %7.1f ms  %+7.1f ms  %s\n", t, t - last, line; last = t }' "$work/err"
}

# A key held for a few frames: the game reads some keys from their state.
press() {
  DISPLAY="$display" xdotool keydown "$1"
  sleep 0.15
  DISPLAY="$display" xdotool keyup "$1"
}

# The best exec -> first present of --starts starts (extra environment as
# arguments) into best, printed with its present path, its phases and what
# else it wrote on stderr.
best_start() {
  best=""
  local all=""
  for i in $(seq "$starts"); do
    start_game "$@"
    wait_for_line "timing: first present" 20 || { echo "startup.sh: no first present" >&2; cat "$work/err" >&2; exit 1; }
    local ms
    ms=$(first_present_ms)
    all="$all ${ms}"
    if [ -z "$best" ] || [ "$ms" -lt "$best" ]; then best=$ms; cp "$work/err" "$work/best"; cp "$work/t0" "$work/best.t0"; fi
    stop_game
  done
  local path
  path=$(sed -n 's/^VARNOSK: timing: display opened (\(.*\)) at .*/\1/p' "$work/best")
  echo "   present path: ${path:-?}"
  printf "   exec -> first present: %s ms (best of %s:%s) %s\n" "$best" "$starts" "$all" \
    "$([ "$best" -le 500 ] && echo "ok (goal <= 500 ms)" || echo "OVER (goal <= 500 ms)")"
  echo "   phases of that start (since exec, since the line before):"
  cp "$work/best" "$work/err"
  cp "$work/best.t0" "$work/t0"
  phases
  grep -v '^VARNOSK: timing: ' "$work/best" | sed 's/^/   stderr: /' || true
}

# One measurement: size, label, extra environment.
measure() {
  local size=$1 label=$2
  shift 2
  echo "== $size, $label"
  start_x "$size"
  best_start "$@"

  # Stage 1: the ship picked, fire held.
  start_game "$@"
  wait_for_line "timing: first present" 20 || { echo "startup.sh: no first present" >&2; cat "$work/err" >&2; exit 1; }
  sleep 1.5
  press Return
  sleep 2
  press F5
  sleep 2
  press F1
  sleep 1
  local mark
  mark=$(grep -c "presents in" "$work/err" || true)
  DISPLAY="$display" xdotool keydown z
  sleep "$seconds"
  DISPLAY="$display" xdotool keyup z
  local hwm
  hwm=$(awk '/^VmHWM:/ { print $2 }' "/proc/$gamepid/status")
  stop_game
  # Each verdict is on the figure as it is printed.
  awk -v kb="$hwm" -v s="$seconds" 'BEGIN { shown = sprintf("%.1f", kb / 1024)
    printf "   peak resident memory through %s s of stage 1: %s MB %s\n", s, shown,
           (shown + 0 <= 80 ? "ok (goal <= 80 MB)" : "OVER (goal <= 80 MB)") }'
  # Present rates of the 5 s windows that lie wholly in the stage.
  grep "presents in" "$work/err" | tail -n +"$((mark + 2))" |
    awk '{ r = $3 / $6; n++; sum += r; if (n == 1 || r < min) min = r }
         END { if (n == 0) { print "   present rate: no 5 s window in the stage"; exit }
               least = sprintf("%.1f", min)
               printf "   presents a second in the stage: least %s, mean %.1f over %d windows of 5 s %s\n",
                      least, sum / n, n, (least + 0 >= 59 ? "ok (goal >= 59)" : "UNDER (goal >= 59)") }'
  stop_x
}

# The mean microseconds a present took over the 5-s lines after the first
# (which holds the start), from a start left on the title for 11 s; empty
# where the lines do not say.
present_cost() {
  start_game "$@"
  wait_for_line "timing: first present" 20 || { echo "startup.sh: no first present" >&2; cat "$work/err" >&2; exit 1; }
  sleep 11
  stop_game
  awk '/^VARNOSK: timing: [0-9]+ presents in / {
         if (seen++ == 0) next
         if (match($0, /\([0-9.]+ us a present\)/)) { n += $3; sum += $3 * substr($0, RSTART + 1, RLENGTH - 15) } }
       END { if (n > 0) printf "%.0f", sum / n }' "$work/err"
}

# The ratio a / b and its verdict against the goal; n/a without both.
ratio() {
  awk -v a="$1" -v b="$2" -v goal="$3" 'BEGIN { if (a == "" || b == "" || b == 0) { print "n/a"; exit }
    r = sprintf("%.2f", a / b); printf "%s %s (goal <= %s)", r, (r + 0 <= goal ? "ok" : "OVER"), goal }'
}

# Under sway: the start and the present on SDL's Wayland driver and through
# its Xwayland, and their ratios.
measure_sway() {
  local size=$1
  start_sway "$size"
  echo "== sway headless $size, native Wayland (SDL_VIDEODRIVER=wayland)"
  best_start WAYLAND_DISPLAY=wayland-1 SDL_VIDEODRIVER=wayland
  local nativeStart=$best
  echo "== sway headless $size, Xwayland (SDL's X11 driver, its own choice)"
  best_start WAYLAND_DISPLAY=wayland-1
  local xStart=$best nativeCost xCost
  nativeCost=$(present_cost WAYLAND_DISPLAY=wayland-1 SDL_VIDEODRIVER=wayland)
  xCost=$(present_cost WAYLAND_DISPLAY=wayland-1)
  stop_sway
  echo "== sway headless $size, native Wayland against Xwayland"
  echo "   native Wayland / Xwayland first present: $(ratio "$nativeStart" "$xStart" 1.2) ($nativeStart ms / $xStart ms)"
  echo "   mean present cost: native Wayland ${nativeCost:-?} us, Xwayland ${xCost:-?} us"
  echo "   native Wayland / Xwayland present cost: $(ratio "$nativeCost" "$xCost" 1.5)"
}

if [ "$desktop" = sway ]; then
  measure_sway "${sizes[0]}"
  exit 0
fi
for size in "${sizes[@]}"; do measure "$size" "the game's own choice"; done
if [ "$compare" -eq 1 ]; then
  measure "${sizes[0]}" "SDL_RENDER_DRIVER=opengl (an OpenGL renderer made, found to rasterise on the CPU, let go)" SDL_RENDER_DRIVER=opengl
fi
