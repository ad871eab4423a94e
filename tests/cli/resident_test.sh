#!/usr/bin/env bash
# The profile's resident host through ./tavlora: one host serves the
# commands of a linger and each command sees nothing of the one before;
# whatever ends a command (SIGKILL, SIGHUP) ends its run and every process
# it started at once, and holds the profile until they are gone; a host
# that was killed or hangs is replaced without losing the history.
set -uo pipefail
source "$(dirname "$0")/cli_support.sh"
state=$work/profile/linger

# A command in the background: $! is ./tavlora itself.
tav_bg() { "$root/tavlora" --profile "$work/profile" "$@" & }
# Whether process PID runs (a process that has ended but is not reaped yet does not).
running() { [ -e "/proc/$1" ] && ! grep -q '^[0-9]* (.*) [ZX]' "/proc/$1/stat" 2>/dev/null; }
ended() { ! running "$1"; }
host_pid() { local pid _; read -r pid _ 2>/dev/null <"$state/host" && echo "$pid"; }
posts() { grep -c '^POST ' "$1"; }
# Waits until the command writing FILE has said LINE.
wait_for_line() { for _ in $(seq 800); do grep -qx "$2" "$1" && return 0; sleep 0.025; done; return 1; }
# The processes whose command line holds TEXT.
processes_with() { pgrep -c -f -- "$1"; }
# A scratch folder named on the client's command line of process PID's children.
scratch_of() {
  local child
  for child in $(cat /proc/"$1"/task/*/children 2>/dev/null); do
    tr '\0' '\n' <"/proc/$child/cmdline" 2>/dev/null | grep -A1 -x -e --scratch | tail -1
  done
}
for n in 1 2 3; do cp examples/sample.png "$work/copy$n.png"; done

# --- one host across the commands of a linger ------------------------------------
tav status >/dev/null
first=$(host_pid)
check "the first command starts a resident host" test -n "$first"
check "its channel is the user's alone" \
  test "$(stat -c %a "$state")" = 700 -a "$(stat -c %a "$state/channel")" = 600
out=$(tav set linkStyle 1)
check "set runs in it" test "$out" = "linkStyle 1" -a "$(host_pid)" = "$first"
check "the next command sees the setting, in the same host" \
  test "$(tav get linkStyle)" = "linkStyle 1" -a "$(host_pid)" = "$first"
tav set linkStyle 0 >/dev/null
out=$(cd examples && "$root/tavlora" --profile "$work/profile" upload sample.png 2>&1 >/dev/null)
check "a relative path is the command's own working directory's" grep -qx 'history 1' <<<"$out"
err=$(TAVLORA_TIMING=1 tav upload examples/sample.png 2>&1 >/dev/null)
check "the command's environment reaches the host" grep -q '^tavlora: timing run_ms=' <<<"$err"
err=$(tav upload examples/sample.png 2>&1 >/dev/null)
check "... and the next command's does not have it" bash -c '! grep -q timing <<<"$1"' _ "$err"
start_service
routed=$port
tav --service "127.0.0.1:$routed" upload examples/sample.png >/dev/null 2>&1
out=$(tav status)
check "a command's --service is not the next command's" \
  bash -c 'grep -q "answers (HTTP 200)" <<<"$1" && ! grep -q ":$2 " <<<"$1"' _ "$out" "$routed"
check "... whose own service took no upload of the first" test "$(posts "$service_log")" = 1
check "all of them in the one host" test "$(host_pid)" = "$first"

# --- output streams as the command writes it ---------------------------------------
start_service --fault /=delay:1000
slow=$port slow_log=$service_log slow_pid=$service_pid
tav_bg --service "127.0.0.1:$slow" upload examples/sample.png "$work/copy1.png" \
  >"$work/stream.out" 2>"$work/stream.err"
pid=$!
wait_for_line "$work/stream.err" 'tavlora: item 1 of 2'
check "a progress line arrives while the command still runs" kill -0 "$pid"
wait "$pid"; code=$?
check "... which ends as before" test "$code" = 0 -a "$(grep -c '^<a href=' "$work/stream.out")" = 2

# Starts an upload of four files to a service of its own that answers each
# after a second and sends SIGNAL to ./tavlora while the second is sent;
# sets $code, $scratch (the command's scratch folder, if it has one), and
# $service_log and $service_pid of that service.
signal_mid_run() {
  start_service --fault /=delay:1000
  tav_bg --service "127.0.0.1:$port" upload examples/sample.png "$work/copy1.png" \
    "$work/copy2.png" "$work/copy3.png" >"$work/signal.out" 2>"$work/signal.err"
  local pid=$!
  wait_for_line "$work/signal.err" 'tavlora: item 2 of 4'
  scratch=$(scratch_of "$pid")
  kill "-$1" "$pid"
  wait "$pid" 2>/dev/null; code=$?
}

# --- SIGKILL of ./tavlora mid-run: the run ends at once, the profile stays held -----
signal_mid_run KILL
killed_log=$service_log killed_pid=$service_pid
out=$(tav history 2>&1); code=$?
# The exchange in flight may still reach the service; nothing after it.
# Checked again at the end, long after: a run still going would have sent more.
killed_sent=$(posts "$killed_log")
check "after SIGKILL the next command runs" test "$code" = 0 -a -n "$out"
check "... in the same host" test "$(host_pid)" = "$first"
check "... once the killed command's run has ended ($killed_sent of 4 sent)" test "$killed_sent" -le 2

# The embedded service goes with a killed command.
many=()
mkdir "$work/many"
for n in $(seq 200); do cp examples/sample.png "$work/many/$n.png"; many+=("$work/many/$n.png"); done
embedded_log=$work/profile/service/requests.log
before=$(posts "$embedded_log")
tav_bg upload "${many[@]}" >/dev/null 2>"$work/kill2.err"
pid=$!
for _ in $(seq 800); do [ "$(posts "$embedded_log")" -ge $((before + 2)) ] && break; sleep 0.025; done
kill -KILL "$pid"
wait "$pid" 2>/dev/null
flock -w 30 "$work/profile" true
check "a killed command holds the profile until its embedded service has ended" \
  test "$(processes_with "$work/profile/service/images")" = 0
check "... and the host stays" test "$(host_pid)" = "$first"

# --- SIGHUP, as a terminal closing: the run is cancelled, exit 143 -----------------
signal_mid_run HUP
kill "$service_pid"; wait "$service_pid" 2>/dev/null  # its log is complete once it has stopped
check "SIGHUP ends the command with exit 143" test "$code" = 143
check "... after printing what was done" grep -q '^<a href=' "$work/signal.out"
check "... naming what was not" test "$(grep -c '^tavlora: skipped .*: interrupted$' "$work/signal.err")" = 3
check "... with no request after the one in flight" test "$(posts "$service_log")" -le 2
check "... and the host stays for the next command" \
  bash -c '"$@" >/dev/null 2>&1' _ "$root/tavlora" --profile "$work/profile" get linkStyle
check "... the same one" test "$(host_pid)" = "$first"

# --- nothing of a command is left for the next --------------------------------------
tav drop examples/sample.png >/dev/null 2>&1
tav transload "file://$root/examples/sample.png" >/dev/null 2>&1
tav upload /nonexistent.png >/dev/null 2>&1
tav --json history >/dev/null
tav page examples/page.html --order 2,1 --slideshow --resize 3 >/dev/null 2>&1
tav status >/dev/null
lines=$(grep -c '^resident: command ' "$state/host.log")
check "every command ran in the one host ($lines commands)" \
  test "$(host_pid)" = "$first" -a "$lines" -ge 20
check "... and none left a window, timer, dialog watch, handler or registration" \
  test "$(grep '^resident: command ' "$state/host.log" | grep -vc 'left: windows 0, timers 0, watches 0, handlers 0, observers 0$')" = 0

# --- a killed or hung host is replaced, the history kept ----------------------------
entries=$(tav history | wc -l)
kill -KILL "$first"
out=$(tav history); code=$?
second=$(host_pid)
check "a host killed between commands is replaced by the next command" \
  test "$code" = 0 -a -n "$second" -a "$second" != "$first"
check "... which keeps the history" test "$(wc -l <<<"$out")" = "$entries"
tav_bg --service "127.0.0.1:$slow" upload examples/sample.png "$work/copy1.png" \
  >/dev/null 2>"$work/killed.err"
pid=$!
wait_for_line "$work/killed.err" 'tavlora: item 1 of 2'
kill -KILL "$second"
wait "$pid"; code=$?
check "the command whose host was killed fails and says so" \
  bash -c '[ "$1" != 0 ] && grep -q "resident host .* ended during the command" "$2"' _ "$code" "$work/killed.err"
out=$(tav history); code=$?
third=$(host_pid)
check "... and the next command gets a new host" test "$code" = 0 -a -n "$third" -a "$third" != "$second"
check "... with the history" test "$(wc -l <<<"$out")" -ge "$entries"
kill -STOP "$third"
start=$(now)
tav --timeout 1 status >/dev/null 2>"$work/hung.err"; code=$?
elapsed=$(seconds_since "$start")
check "a command that meets a hung host fails and says so ($elapsed s)" \
  bash -c '[ "$1" = 4 ] && grep -q "resident host .* gave no sign" "$2"' _ "$code" "$work/hung.err"
check "... and the hung host is ended" ended "$third"
out=$(tav history); code=$?
check "... the next command gets a new one, with the history" \
  test "$code" = 0 -a "$(host_pid)" != "$third" -a "$(wc -l <<<"$out")" -ge "$entries"

# --- a newer build of the module gets a new host -------------------------------------
before=$(host_pid)
touch "$root/build/mingw32/bin/components/tavlora.dll"
tav status >/dev/null
check "a newer module in the build replaces the host" test -n "$(host_pid)" -a "$(host_pid)" != "$before"

# --- a command under another locale gets a host of that locale ------------------------
# (Wine takes a process's code page from the locale it starts under.)
before=$(host_pid)
other=C.utf8; [ "${LC_ALL:-}" != "$other" ] || other=C.UTF-8
cp examples/sample.png "$work/café.png"
out=$(LC_ALL=$other tav upload "$work/café.png" 2>/dev/null)
check "a command under another locale gets a host started under it" \
  test -n "$(host_pid)" -a "$(host_pid)" != "$before"
check "... where a name in its code page keeps its stem" grep -q '/i/[a-z0-9]*/caf%E9.png"' <<<"$out"

# --- stop ends the host ----------------------------------------------------------------
before=$(host_pid)
tav stop
check "stop ends the resident host" ended "$before"

# --- without the linger: SIGKILL of ./tavlora ends its own host and service ---------
export TAVLORA_LINGER=0
signal_mid_run KILL
own_log=$service_log own_pid=$service_pid
flock -w 30 "$work/profile" true
check "without the linger, a killed command holds the profile until its host has ended" \
  test "$(prefix_processes "$work/profile")" = 0
check "... and its scratch folder is gone" test -n "$scratch" -a ! -e "$scratch"
own_sent=$(posts "$own_log")
check "... and its run sent nothing more ($own_sent of 4)" test "$own_sent" -le 2
unset TAVLORA_LINGER

# A service's log is complete once it has stopped.
kill "$killed_pid" "$own_pid"; wait "$killed_pid" "$own_pid" 2>/dev/null
check "long after, the killed commands' runs had sent nothing after the one in flight" \
  test "$(posts "$killed_log")" -le 2 -a "$(posts "$own_log")" -le 2

finish
