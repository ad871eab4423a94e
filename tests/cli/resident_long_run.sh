#!/usr/bin/env bash
# A user's session through the profile's resident host: a few hundred
# commands of every kind (uploads of one and of several files, drops,
# transloads, history, status, get and set, and uploads cancelled by SIGINT
# mid-run) against one stand-in service, all in ONE host. Each command's
# host.log line must say nothing of its run was left, and what the host
# holds (handles, committed private memory, heap blocks in use) must not
# grow from the first tenth of the session to the last beyond a small
# bound. Every upload prints its links, and the history ends holding the
# newest entries in order.
set -uo pipefail
source "$(dirname "$0")/cli_support.sh"
state=$work/profile/linger

commands=${TAVLORA_LONG_COMMANDS:-250}
# The history keeps this many entries: the default of "pasteMax".
paste_max=10
# From the first tenth of the session to the last, what the host holds may
# grow by no more than this: a handle a command, or a KB of heap a command,
# is far more (see the figures this prints). A thread that the system's
# pools start and keep (its Wine thread is one of the host's Linux tasks)
# brings its stack and handles: each thread more allows that much more
# committed memory and two handles more.
handle_bound=2
heap_bound_kb=64
private_bound_kb=1024
thread_bound=2
stack_kb=4096

host_pid() { local pid _; read -r pid _ 2>/dev/null <"$state/host" && echo "$pid"; }
# The image pages a command's output links to, in either link style, and
# those the history holds.
page_links() { grep -o -E '(href="|\[URL=)http://[^]"]*' | sed -E 's/^(href="|\[URL=)//'; }
history_links() { grep -o 'ad_link=[^[:space:]]*' | cut -d= -f2-; }
control() { curl -s -o /dev/null -w '%{http_code}' -d "$2" "http://127.0.0.1:$port/_control/$1"; }

start_service
tav_s() { tav --service "127.0.0.1:$port" "$@"; }
mkdir "$work/files"
for n in 1 2 3 4; do cp examples/sample.png "$work/files/p$n.png"; done
cp examples/landscape.jpg "$work/files/l.jpg"
one=("$work/files/p1.png")
several=("$work/files/p2.png" "$work/files/l.jpg" "$work/files/p3.png")
four=("$work/files/p1.png" "$work/files/p2.png" "$work/files/p3.png" "$work/files/p4.png")

links=()          # every link an upload printed, in order
entries=0         # what went into the history: links, drops and transloads
bad=()            # what went wrong, one line each
uploads=0 cancelled=0 style=0
note() { bad+=("command $1: $2"); }

# An upload: exit 0, a link per file, and the history's size after it.
upload() {
  local out code got
  # The history's size follows the links on stderr.
  out=$(tav_s upload "$@" 2>&1); code=$?
  mapfile -t got < <(page_links <<<"$out")
  [ "$code" = 0 ] || note "$i" "upload exited $code"
  [ "${#got[@]}" = "$#" ] || note "$i" "upload of $# printed ${#got[@]} links"
  links+=("${got[@]}")
  uploads=$((uploads + $#)) entries=$((entries + ${#got[@]}))
  local expected=$(( entries < paste_max ? entries : paste_max ))
  grep -qx "history $expected" <<<"$out" || note "$i" "upload did not end with 'history $expected'"
}

# An upload of four files, each answered after 400 ms, cancelled by SIGINT
# while the second is sent: exit 130, the first file's link, the others skipped.
cancelled_upload() {
  [ "$(control fault 'path=/&mode=delay:400&count=4')" = 200 ] || note "$i" "no delay fault"
  # The command hears SIGINT as from a terminal: not ignored, as a background
  # job's (or this script's, under some runners) is.
  env --default-signal=INT "$root/tavlora" --profile "$work/profile" --service "127.0.0.1:$port" upload "${four[@]}" \
    >"$work/cancel.out" 2>"$work/cancel.err" &
  local pid=$! code got
  for _ in $(seq 800); do grep -qx 'tavlora: item 2 of 4' "$work/cancel.err" && break; sleep 0.025; done
  kill -INT "$pid"
  wait "$pid"; code=$?
  control reset '' >/dev/null
  mapfile -t got < <(page_links <"$work/cancel.out")
  [ "$code" = 130 ] || note "$i" "cancelled upload exited $code"
  [ "${#got[@]}" = 1 ] || note "$i" "cancelled upload printed ${#got[@]} links"
  [ "$(grep -c ': interrupted$' "$work/cancel.err")" = 3 ] || note "$i" "cancelled upload skipped not 3"
  links+=("${got[@]}")
  uploads=$((uploads + ${#got[@]})) entries=$((entries + ${#got[@]}))
  cancelled=$((cancelled + 1))
}

# One command of the session, by its number.
run_command() {
  local out code
  if [ $(( $1 % 60 )) = 25 ]; then cancelled_upload; return; fi
  case $(( $1 % 10 )) in
    0) upload "${one[@]}" ;;
    1) upload "${several[@]}" ;;
    # A drop and a transload open the page of what was done and add to the history.
    2) out=$(tav_s drop "${one[@]}" 2>/dev/null); code=$?
       [ "$code" = 0 ] && grep -q '^GET .*/done\.php' <<<"$out" || note "$1" "drop: exit $code"
       entries=$((entries + 1)) ;;
    3) out=$(tav_s transload "file://$work/files/l.jpg" 2>/dev/null); code=$?
       [ "$code" = 0 ] && grep -q '^GET .*/done\.php' <<<"$out" || note "$1" "transload: exit $code"
       entries=$((entries + 1)) ;;
    4) out=$(tav history); code=$?
       [ "$code" = 0 ] || note "$1" "history: exit $code" ;;
    5) out=$(tav_s status); code=$?
       [ "$code" = 0 ] && grep -q 'answers (HTTP 200)' <<<"$out" || note "$1" "status: exit $code" ;;
    6) style=$(( 1 - style ))
       out=$(tav set linkStyle "$style")
       [ "$out" = "linkStyle $style" ] || note "$1" "set said '$out'" ;;
    7) out=$(tav get linkStyle)
       [ "$out" = "linkStyle $style" ] || note "$1" "get said '$out', not $style" ;;
    8) upload "${four[@]}" ;;
    9) out=$(tav --json history); code=$?
       [ "$code" = 0 ] || note "$1" "history --json: exit $code" ;;
  esac
}

threads=()  # the host's threads after each command
count_threads() { threads+=("$(awk '/^Threads:/ {print $2}' "/proc/$(host_pid)/status" 2>/dev/null)"); }
start=$(now)
for ((i = 0; i < commands; ++i)); do run_command "$i"; count_threads; done
# The session ends with uploads enough to fill the history.
for ((n = 0; n < paste_max; n += ${#four[@]})); do upload "${four[@]}"; count_threads; i=$((i + 1)); done
elapsed=$(seconds_since "$start")
mapfile -t history_links < <(tav history | history_links)

host=$(host_pid)
mapfile -t lines < <(grep '^resident: command ' "$state/host.log")
hosts=$(grep -c '^resident: ready' "$state/host.log")
check "every command ran in the one host (${#lines[@]} commands, $hosts host)" \
  test -n "$host" -a "$hosts" = 1 -a "${#lines[@]}" -ge "$commands"
check "... and none left a window, timer, dialog watch, handler or registration" \
  test "$(printf '%s\n' "${lines[@]}" | grep -vc 'left: windows 0, timers 0, watches 0, handlers 0, observers 0$')" = 0
check "every command did as it should (${#bad[@]} did not)" test "${#bad[@]}" = 0
[ "${#bad[@]}" = 0 ] || printf '  %s\n' "${bad[@]:0:10}"
check "every upload printed its link ($uploads uploads, ${#links[@]} links)" \
  test "${#links[@]}" = "$uploads" -a "$uploads" -gt 0
check "the history holds the newest $paste_max links, oldest first" \
  test "$(printf '%s\n' "${history_links[@]}")" = "$(printf '%s\n' "${links[@]: -paste_max}")"

# Figures of the first tenth and the last: what the host holds once the
# first tenth has settled (its largest), and the largest of the last tenth.
figures=$(paste -d' ' <(printf '%s\n' "${lines[@]: -${#threads[@]}}") <(printf '%s\n' "${threads[@]}") | python3 -c '
import re, sys
rows = [tuple(int(v) for v in re.search(r"handles (\d+), private KB (\d+), heap KB (\d+);.* (\d+)$", l).groups())
        for l in sys.stdin]
tenth = max(1, len(rows) // 10)
for k, name in enumerate(["handles", "private KB", "heap KB", "threads"]):
    first, settled, last = rows[0][k], max(r[k] for r in rows[:tenth]), max(r[k] for r in rows[-tenth:])
    print(name, first, settled, last, last - settled, sep=":")
')
echo "resident long run: commands ${#lines[@]}, uploads $uploads, cancelled $cancelled, seconds $elapsed"
thread_growth=$(grep '^threads:' <<<"$figures" | cut -d: -f5)
while IFS=: read -r label first settled last growth; do
  echo "resident $label: first $first, settled $settled, last $last, growth $growth"
  case $label in
    handles) bound=$(( handle_bound + (thread_growth > 0 ? thread_growth : 0) * 2 )) ;;
    threads) bound=$thread_bound ;;
    "private KB") bound=$(( private_bound_kb + (thread_growth > 0 ? thread_growth : 0) * stack_kb )) ;;
    "heap KB") bound=$heap_bound_kb ;;
  esac
  check "the host's $label grow by at most $bound" test "$growth" -le "$bound" -a "$first" -gt 0
done <<<"$figures"

finish
