#!/usr/bin/env bash
# --timeout bounds every wait of a command: whatever does not answer (a
# service that never answers, a profile held by another, a resident host
# that is stopped between commands or during a run, a host of the
# command's own that is stopped, a display that never comes up) ends the
# command within --timeout plus 5 s with exit 4 and a line naming it. --display without an X display that answers exits 2 at
# once.
set -uo pipefail
source "$(dirname "$0")/cli_support.sh"
state=$work/profile/linger
host_pid() { local pid _; read -r pid _ 2>/dev/null <"$state/host" && echo "$pid"; }
keeper_pid() { local pid _; read -r pid _ 2>/dev/null <"$state/keeper" && echo "$pid"; }
# Whether process PID runs (a process that has ended but is not reaped yet does not).
running() { [ -e "/proc/$1" ] && ! grep -q '^[0-9]* (.*) [ZX]' "/proc/$1/stat" 2>/dev/null; }
ended() { ! running "$1"; }
wait_for_line() { for _ in $(seq 800); do grep -q "$2" "$1" && return 0; sleep 0.025; done; return 1; }

python3 "$root/tests/cli/silent_listener.py" "$work/silent.port" &
services+=($!)
for _ in $(seq 200); do [ -s "$work/silent.port" ] && break; sleep 0.025; done
silent=127.0.0.1:$(cat "$work/silent.port")
# The profile's set-up and resident host, made before the cases.
tav history >/dev/null

# --- the cases: each sets up its hang, runs COMMAND with --timeout 2 ----------
# A set-up whose display never comes: an Xvfb that never says its number.
mkdir -p "$work/no-display"
printf '#!/bin/sh\nexec sleep 60\n' >"$work/no-display/Xvfb"
chmod +x "$work/no-display/Xvfb"

hang_none() { :; }
unhang_none() { :; }
# The profile held by another command.
hang_lock() { exec {held}<"$work/profile"; flock -n "$held"; }
unhang_lock() { exec {held}<&-; }
# The resident host stopped between commands.
hang_host() { tav history >/dev/null; stopped=$(host_pid); kill -STOP "$stopped"; }
unhang_host() { kill -CONT "$stopped" 2>/dev/null; }
# The resident host stopped during a run, once it has said which item runs
# (its client hears no more of it).
hang_run() {
  tav history >/dev/null
  stopped=$(host_pid)
  ( wait_for_line "$work/case.err" 'item 1 of 1' && kill -STOP "$stopped" && now >"$work/stopped.at" ) &
  helper=$!
}
unhang_run() { wait "$helper"; kill -CONT "$stopped" 2>/dev/null; }
# A host of the command's own (no set-up kept between commands) stopped
# during a run: found by its name and the profile's prefix.
own_host() {
  local pid
  for pid in $(pgrep -x tavlora-host.ex); do
    grep -qzx "WINEPREFIX=$work/profile/wine" "/proc/$pid/environ" 2>/dev/null && echo "$pid"
  done
}
hang_own() {
  export TAVLORA_LINGER=0
  ( wait_for_line "$work/case.err" 'item 1 of 1' && kill -STOP "$(own_host)" && now >"$work/stopped.at" ) &
  helper=$!
}
unhang_own() { wait "$helper"; unset TAVLORA_LINGER; }
# No set-up yet, and its display never comes up.
hang_display() { tav stop; export PATH=$work/no-display:$PATH; }
unhang_display() { PATH=${PATH#"$work/no-display:"}; }

# NAME | HANG | COMMAND | THE LINE THAT SAYS WHAT DID NOT ANSWER
cases="\
a service that accepts and never answers|none|--service $silent upload examples/sample.png|no progress for 2 s: the run is cancelled
a profile held by another command|lock|history|the profile .* is still in use after 2 s
a resident host stopped between commands|host|history|the resident host of the profile gave no sign
a resident host stopped during a run|run|--service $silent upload examples/sample.png|the resident host of the profile gave no sign
a host of the command's own stopped during a run|own|--service $silent upload examples/sample.png|the host gave no sign for 7 s; it is ended
a set-up whose display never comes up|display|history|the display and Wine's services of the profile gave no word for 7 s"
while IFS='|' read -r name hang command said; do
  : >"$work/case.err"
  rm -f "$work/stopped.at"
  "hang_$hang"
  start=$(now)
  # shellcheck disable=SC2086
  tav --timeout 2 $command >/dev/null 2>>"$work/case.err"; code=$?
  "unhang_$hang"
  # From the command's start, or from the moment a host was stopped.
  [ ! -s "$work/stopped.at" ] || start=$(cat "$work/stopped.at")
  elapsed=$(seconds_since "$start")
  check "$name: exit 4 ($code)" test "$code" = 4
  # 5 s of grace, and 2 s for ./tavlora's own start and the command's steps
  # before its wait, or for ending what hung.
  check "... within the timeout and its grace ($elapsed s)" less_than "$elapsed" 9
  check "... saying what did not answer" grep -q "^tavlora: $said" "$work/case.err"
  [ "$code" = 4 ] || cat "$work/case.err"
  out=$(tav history); code=$?
  check "... and the next command runs" test "$code" = 0
done <<<"$cases"

# --- stop ends a set-up whose keeper is stopped -------------------------------
tav history >/dev/null
keeper=$(keeper_pid)
kill -STOP "$keeper"
start=$(now)
tav --timeout 2 stop; code=$?
elapsed=$(seconds_since "$start")
check "stop ends a stopped keeper ($elapsed s)" test "$code" = 0 -a ! -d "$state"
check "... which is gone" ended "$keeper"
check "... within the timeout and its grace" less_than "$elapsed" 9
check "... and nothing of the prefix runs" test "$(prefix_processes "$work/profile")" = 0

# --- --display needs an X display that answers ----------------------------------
Xvfb -displayfd 3 -nolisten tcp 3>"$work/display.number" >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 200); do [ -s "$work/display.number" ] && break; sleep 0.025; done
number=$(cat "$work/display.number")
kill -STOP "$xvfb"
while IFS='|' read -r name display said; do
  start=$(now)
  if [ "$display" = unset ]; then
    out=$(env -u DISPLAY "$root/tavlora" --profile "$work/profile" --display history 2>&1); code=$?
  else
    out=$(DISPLAY=$display tav --display history 2>&1); code=$?
  fi
  elapsed=$(seconds_since "$start")
  check "--display with $name: exit 2 at once ($code, $elapsed s)" \
    bash -c '[ "$1" = 2 ] && python3 -c "import sys; sys.exit(not float(sys.argv[1]) < 4)" "$2"' \
    _ "$code" "$elapsed"
  check "... saying so" grep -q "^tavlora: --display.*$said" <<<"$out"
done <<EOF
no DISPLAY|unset|DISPLAY is not set
a display nobody serves|:$((number + 1000))|does not answer
a stopped X server|:$number|does not answer
EOF
kill -KILL "$xvfb"
wait "$xvfb" 2>/dev/null
check "... and none of them started anything in the prefix" \
  test "$(prefix_processes "$work/profile")" = 0
finish
