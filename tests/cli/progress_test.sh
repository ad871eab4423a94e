#!/usr/bin/env bash
# What a person waits for is told on a terminal, on stderr: the making of a
# profile's Windows environment, a build after a change, the bytes of an
# upload that lasts over a second (one line rewritten, cleared at the end)
# and the wait before each retry; never through a pipe, never with -q.
set -uo pipefail
source "$(dirname "$0")/cli_support.sh"

# Runs ./tavlora with its stderr on a terminal and its stdout in $work/stdout;
# what the terminal showed goes to $work/tty.
tty_tav() {
  script -qec "$(printf '%q ' "$root/tavlora" "$@") >$work/stdout" /dev/null >"$work/tty"
}
has() { grep -qF -- "$2" "$1"; }
lacks() { ! grep -qF -- "$2" "$1"; }
making="tavlora: making the Windows environment for this profile, about 20 s"

# --- a new profile's Windows environment ------------------------------------------
# Two more profiles at the same time: one of its own set-up per command
# (TAVLORA_LINGER=0) on a terminal, one kept between commands on a pipe.
TAVLORA_LINGER=0 script -qec "$(printf '%q ' "$root/tavlora" --profile "$work/own" history)" \
  /dev/null >"$work/own.tty" &
own=$!
"$root/tavlora" --profile "$work/piped" history >/dev/null 2>"$work/piped.err" &
piped=$!
tty_tav --profile "$work/profile" history; code=$?
check "a new profile on a terminal says that its Windows environment is being made" \
  test "$code" = 0 -a "$(grep -cF "$making" "$work/tty")" = 1
wait "$own"; code=$?
check "... as does one with a set-up of each command's own" \
  test "$code" = 0 -a "$(grep -cF "$making" "$work/own.tty")" = 1
wait "$piped"; code=$?
check "... but not through a pipe" test "$code" = 0 -a ! -s "$work/piped.err"
"$root/tavlora" --profile "$work/piped" stop
tty_tav --profile "$work/profile" history
check "an environment made before is not announced" lacks "$work/tty" "$making"

# --- the bytes of a long upload ----------------------------------------------------
# 12 MB through a road of 2 MB/s: some 4 s (the sockets' buffers take a
# few MB at once).
{ cat examples/sample.png; head -c 12000000 /dev/zero; } >"$work/big.png"
start_service
python3 "$root/tests/cli/slow_proxy.py" "$work/slow.port" "$port" 2000000 &
services+=($!)
for _ in $(seq 200); do [ -s "$work/slow.port" ] && break; sleep 0.025; done
slow=127.0.0.1:$(cat "$work/slow.port")
tty_tav --profile "$work/profile" --service "$slow" upload "$work/big.png"; code=$?
check "an upload over a second shows its bytes on a terminal" \
  bash -c '[ "$1" = 0 ] && grep -qE "^tavlora: uploading $2: [0-9.]+ of 11.4 MB$" <(tr "\r" "\n" <"$3")' \
  _ "$code" "$work/big.png" "$work/tty"
# Each state of the line begins with a carriage return, none ends in a
# newline of its own, and spaces blank the last one.
check "... in one line, rewritten in place and cleared at the end" python3 -c '
import re, sys
text = open(sys.argv[1], "rb").read()
sys.exit(not (re.search(rb"\rtavlora: uploading [^\r\n]*\r +\r", text)
              and not re.search(rb"uploading [^\r\n]*\r?\n", text)))' "$work/tty"
check "... while stdout has the link alone" \
  bash -c '[ "$(grep -c "^<a href=" "$1")" = 1 ] && ! grep -q $'"'"'\r'"'"' "$1"' _ "$work/stdout"
tav --service "$slow" upload "$work/big.png" >/dev/null 2>"$work/pipe.err"; code=$?
check "... not through a pipe" \
  bash -c '[ "$1" = 0 ] && ! grep -q "uploading" "$2" && ! grep -q $'"'"'\r'"'"' "$2"' _ "$code" "$work/pipe.err"
tty_tav --profile "$work/profile" -q --service "$slow" upload "$work/big.png"; code=$?
check "... nor with -q" test "$code" = 0 -a -s "$work/stdout" -a "$(grep -c uploading "$work/tty")" = 0
tty_tav --profile "$work/profile" --service "127.0.0.1:$port" upload examples/sample.png; code=$?
check "a quick upload shows no bytes" test "$code" = 0 -a "$(grep -c uploading "$work/tty")" = 0

# --- the wait before a retry ------------------------------------------------------
start_service --fault /=drop@1
tty_tav --profile "$work/profile" --service "127.0.0.1:$port" --on-error yes --retries 2 \
  upload examples/sample.png; code=$?
check "a retry on a terminal says how long it waits first" \
  bash -c '[ "$1" = 0 ] && [ "$(tr -d "\r" <"$2" | grep -cx "tavlora: retrying examples/sample.png in 1 s (1 of 2)")" = 1 ]' \
  _ "$code" "$work/tty"
start_service --fault /=drop@1
tav --service "127.0.0.1:$port" --on-error yes --retries 2 upload examples/sample.png \
  >/dev/null 2>"$work/pipe.err"; code=$?
check "... but not through a pipe" test "$code" = 0 -a "$(grep -c retrying "$work/pipe.err")" = 0
start_service --fault /=drop@1
tty_tav --profile "$work/profile" -q --service "127.0.0.1:$port" --on-error yes --retries 2 \
  upload examples/sample.png; code=$?
check "... nor with -q" test "$code" = 0 -a "$(grep -c retrying "$work/tty")" = 0

# --- a build after a change --------------------------------------------------------
building="tavlora: building the component again after a change"
touch "$root/host/cli/WaitDisplay.cpp"
tty_tav --profile "$work/profile" history; code=$?
check "a change of a source says that the component is built again" \
  test "$code" = 0 -a "$(grep -cF "$building" "$work/tty")" = 1
tty_tav --profile "$work/profile" history
check "... once: the next command says nothing of it" lacks "$work/tty" "building"
touch "$root/host/cli/WaitDisplay.cpp"
tty_tav --profile "$work/profile" -q history; code=$?
check "... nor does one with -q" test "$code" = 0 -a "$(grep -c building "$work/tty")" = 0
finish
