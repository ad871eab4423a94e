#!/usr/bin/env bash
# What a script reads of ./tavlora: one JSON document on stdout for every
# command (also when it fails), the results alone on stdout, the exit codes,
# --version, -q, usage errors in one line, and a --help that tells the
# codes, the environment and what the settings' values mean.
set -uo pipefail
source "$(dirname "$0")/cli_support.sh"

# Whether a text is exactly one JSON document (an object).
one_document() {
  python3 -c 'import json, sys; d = json.load(sys.stdin); assert isinstance(d, dict), d' 2>/dev/null
}
start_service --no-small-thumbs
good=$port
refused=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
tav --service "127.0.0.1:$good" upload examples/sample.png >/dev/null 2>&1
link=$(tav history | tail -1 | tr '\t' '\n' | sed -n 's/^image_link=//p')
# tag needs the profile signed in.
tav --service "127.0.0.1:$good" login tester >/dev/null 2>&1

# --- --json: one document on stdout, whatever the command and its end -------------
while IFS='|' read -r what code arguments; do
  # shellcheck disable=SC2086
  out=$(tav --json $arguments 2>"$work/json.err"); got=$?
  check "--json $what: exit $code" test "$got" = "$code"
  check "--json $what: one document" one_document <<<"$out"
  # A command that fails before it has anything to report prints a document
  # that says what failed, as the error on stderr does.
  if [ "$code" = 2 ] || [ "$what" = "paste past the history" ]; then
    check "--json $what: the document names the failure" python3 -c '
import json, sys
d = json.loads(sys.argv[1])
assert d["exit_code"] == int(sys.argv[2]) and d["error"], d' "$out" "$code"
    check "--json $what: the error is still text on stderr" grep -q '^tavlora: ' "$work/json.err"
  fi
done <<EOF
status|0|--service 127.0.0.1:$good status
status of a service that does not answer|3|--service 127.0.0.1:$refused status
upload|0|--service 127.0.0.1:$good upload examples/sample.png
upload of a missing file|1|--service 127.0.0.1:$good upload $work/missing.png
upload to a port that refuses|3|--service 127.0.0.1:$refused upload examples/sample.png
drop|0|--service 127.0.0.1:$good drop examples/sample.png
transload|0|--service 127.0.0.1:$good transload $link
slideshow|0|--service 127.0.0.1:$good slideshow examples/sample.png
blog|0|--service 127.0.0.1:$good blog examples/sample.png
tag|0|--service 127.0.0.1:$good tag examples/sample.png --tags sea
login|0|--service 127.0.0.1:$good login tester
logout|0|--service 127.0.0.1:$good logout
tag signed out|1|--service 127.0.0.1:$good tag examples/sample.png --tags sea
page|0|--service 127.0.0.1:$good page examples/page.html
slideshow-files|0|--service 127.0.0.1:$good slideshow-files examples/sample.png
paste|0|paste 0
paste past the history|1|paste 99
history|0|history
get|0|get linkStyle
set|0|set linkStyle 0
set of a boolean as a number|2|set publicStatus 1
get of an attribute the typelib lacks|2|get colour
interfaces|0|interfaces
an unknown command|2|frobnicate
choose without --display|2|choose
help|0|help
--version|0|--version
stop|0|stop
EOF

# get and set give numbers and booleans as JSON's own; skipped items carry their reason.
check "get --json gives a number and a boolean as such" python3 -c '
import json, sys
assert json.loads(sys.argv[1]) == {"linkStyle": 0}, sys.argv[1]
assert json.loads(sys.argv[2]) == {"publicStatus": True}, sys.argv[2]
assert json.loads(sys.argv[3]) == {"sizeOnThumb": True}, sys.argv[3]' \
  "$(tav --json get linkStyle)" "$(tav --json get publicStatus)" "$(tav --json set sizeOnThumb true)"
tav set sizeOnThumb false >/dev/null
check "status --json holds the settings, the history and the service" python3 -c '
import json, sys
d = json.loads(sys.argv[1])
assert d["settings"]["linkStyle"] == 0 and d["settings"]["publicStatus"] is True, d
assert isinstance(d["history"], int) and d["history"] >= 1, d
assert d["service"]["answers"] is True and d["service"]["http_status"] == 200, d
assert {c["name"] for c in d["components"]} == {"TavloraCom", "nsFileUploader", "nsWebNavRequestor"}, d
d = json.loads(sys.argv[2])
assert d["service"]["answers"] is False and d["service"]["http_status"] is None, d' \
  "$(tav --json --service "127.0.0.1:$good" status)" \
  "$(tav --json --service "127.0.0.1:$refused" status 2>/dev/null)"
check "a skipped item carries its reason" python3 -c '
import json, sys
d = json.loads(sys.argv[1])
assert d["links"] == [] and d["skipped"] == [
    {"item": "examples/sample.png",
     "reason": "Cannot upload file: examples/sample.png (connection refused)"}], d' \
  "$(tav --json --service "127.0.0.1:$refused" upload examples/sample.png 2>/dev/null)"

# --- the links alone on stdout, the history's size after them on stderr ----------
out=$(tav --service "127.0.0.1:$good" upload examples/sample.png 2>"$work/trailer.err"); code=$?
check "upload's stdout is its link alone" \
  test "$code" = 0 -a "$(wc -l <<<"$out")" = 1 -a -n "$(grep '^<a href=' <<<"$out")"
check "... and the history's size is on stderr" grep -qx 'history [0-9]*' "$work/trailer.err"

# --- exit codes: 3 only for a service that nothing answers for ----------------------
start_service --fault /=drop
tav --service "127.0.0.1:$port" upload examples/sample.png >/dev/null 2>&1; code=$?
check "a service that closes the connection is reached: exit 1" test "$code" = 1
tav --service "127.0.0.1:$refused" upload examples/sample.png examples/landscape.jpg >/dev/null 2>"$work/refused.err"; code=$?
check "a port that refuses: exit 3" test "$code" = 3
check "... naming each file" test "$(grep -c '(connection refused)$' "$work/refused.err")" = 2
tav --service "127.0.0.1:$refused" status >"$work/status.out" 2>"$work/status.err"; code=$?
check "status of a service that does not answer exits 3" test "$code" = 3
check "... and says so" grep -q "^tavlora: the service at 127.0.0.1:$refused does not answer$" "$work/status.err"
tav --service "127.0.0.1:$refused" history >/dev/null 2>&1; code=$?
check "a command that sends nothing does not care: exit 0" test "$code" = 0

# --- --version ----------------------------------------------------------------------
version=$(sed -n 's/^project(tavlora VERSION \([0-9.]*\) .*/\1/p' CMakeLists.txt)
out=$("$root/tavlora" --version 2>&1); code=$?
check "--version prints one line and exits 0" test "$code" = 0 -a "$(wc -l <<<"$out")" = 1
check "... with the project's version and the commit" \
  test "$out" = "tavlora $version (commit $(git -C "$root" rev-parse --short HEAD))"

# --- -q: results and errors only ------------------------------------------------------
out=$(tav -q --service "127.0.0.1:$good" upload examples/sample.png examples/landscape.jpg 2>"$work/quiet.err"); code=$?
check "-q upload prints the links" test "$code" = 0 -a "$(grep -c '^<a href=' <<<"$out")" = 2
check "... and nothing on stderr" test ! -s "$work/quiet.err"
tav --quiet --service "127.0.0.1:$good" upload examples/sample.png "$work/missing.png" >/dev/null 2>"$work/quiet.err"; code=$?
check "--quiet keeps the errors" \
  test "$code" = 1 -a "$(cat "$work/quiet.err")" = "tavlora: no such file: $work/missing.png"
# A command that finds the profile in use says that it waits, unless -q:
# the profile is held (as a command holds it) for a second.
waits() {  # waits OPTIONS...: the command's stderr while it waits for the profile
  rm -f "$work/held"
  flock "$work/profile" -c "touch '$work/held'; sleep 1" &
  local holder=$!
  for _ in $(seq 500); do [ -e "$work/held" ] && break; sleep 0.01; done
  tav "$@" history >/dev/null 2>"$work/wait.err" || echo "exit $?" >>"$work/wait.err"
  wait "$holder"
  cat "$work/wait.err"
}
check "without -q a command says that it waits for the profile" \
  grep -q '^tavlora: waiting for the other command on the profile ' <<<"$(waits)"
check "-q leaves out the waiting line" test -z "$(waits -q)"

# --- usage errors: one line, and where the usage is --------------------------------------
while IFS='|' read -r what arguments; do
  # shellcheck disable=SC2086
  (cd "$root" && ./tavlora --profile "$work/fresh" $arguments) >"$work/usage.out" 2>"$work/usage.err"; code=$?
  check "$what: exit 2" test "$code" = 2
  check "$what: one line why, one where the usage is" \
    test "$(wc -l <"$work/usage.err")" = 2 -a "$(sed -n 2p "$work/usage.err")" = "tavlora: try './tavlora --help'"
  check "$what: nothing on stdout" test ! -s "$work/usage.out"
done <<'EOF'
an unknown option|--frob upload examples/sample.png
an unknown command|frobnicate
a boolean as a number|set publicStatus 1
a boolean as zero|set sizeOnThumb 0
EOF
"$root/tavlora" frobnicate 2>"$work/usage.err" >/dev/null
check "the hint names the program as it was typed" \
  test "$(sed -n 2p "$work/usage.err")" = "tavlora: try '$root/tavlora --help'"
check "set of a boolean as true still works" test "$(tav set sessionFlag true)" = "sessionFlag true"

# --- --help: the exit codes, the environment and what the values mean ----------------
help=$("$root/tavlora" --help)
for code in 0 1 2 3 4 130 143; do
  check "--help lists exit code $code" grep -qE "^  $code |; $code " <<<"$help"
done
for variable in TAVLORA_PROFILE XDG_DATA_HOME TAVLORA_LINGER TAVLORA_TIMING TAVLORA_SEED; do
  check "--help tells $variable" grep -q "^  $variable " <<<"$help"
done
check "--help tells the link styles" \
  bash -c 'grep -q "linkStyle *0 HTML" <<<"$1" && grep -q "1 bulletin-board code \[URL=" <<<"$1" &&
           grep -q "(2) bulletin-board code \[url=" <<<"$1"' _ "$help"
check "--help tells imageOptions and every resize entry" \
  bash -c 'grep -q "imageOptions *1 the link shows the thumbnail" <<<"$1" &&
           grep -q "^ *1 100x75 (avatar)$" <<<"$1" && grep -q "^ *9 Optimize without resizing$" <<<"$1"' _ "$help"
check "--help says the history keeps the last pasteMax (10)" grep -q "last pasteMax uploads (10" <<<"$help"

finish
