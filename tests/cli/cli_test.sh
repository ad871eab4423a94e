#!/usr/bin/env bash
# The README's main job and the command table, run through ./tavlora against
# the stand-in service: the embedded one, and ones started here with faults.
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
services=()
cleanup() {
  for pid in "${services[@]}"; do kill "$pid" 2>/dev/null; done
  rm -rf "$work"
}
trap cleanup EXIT

failures=0
check() {  # check DESCRIPTION COMMAND...
  local what=$1; shift
  if "$@"; then echo "ok   $what"; else echo "FAIL $what"; failures=$((failures + 1)); fi
}
tav() { "$root/tavlora" --profile "$work/profile" "$@"; }

# Starts a stand-in service with extra options; sets $port.
start_service() {
  local port_file=$work/port.$RANDOM
  "$root/build/native/tavlora-service" --port 0 --port-file "$port_file" \
    --store "$work/store.$RANDOM" "$@" >/dev/null 2>&1 &
  services+=($!)
  for _ in $(seq 100); do [ -s "$port_file" ] && break; sleep 0.05; done
  port=$(cat "$port_file")
}

# --- upload of two files with the embedded service ---------------------------
out=$(tav upload examples/sample.png examples/landscape.jpg 2>"$work/upload.err"); code=$?
check "upload exits 0" test "$code" = 0
check "upload prints two HTML links" test "$(grep -c '^<a href="http://www.tavlora.test/image.php?id=' <<<"$out")" = 2
check "upload prints the history size" grep -qx 'history 2' <<<"$out"
check "upload shows its progress" grep -q '^tavlora: item 2 of 2$' "$work/upload.err"

# --- status: the module as the host registered it ------------------------------
out=$(tav status)
check "status lists the three components" \
  bash -c 'grep -q "TavloraCom .*{9d1f6f27-a78b-492f-8f75-b37f00880152} @TavloraCorp/TavloraCom;1" <<<"$1" &&
           grep -q "nsFileUploader .*{b545fb1a-2ebc-4872-984a-80181e93068d} @TavloraCorp/nsFileUploader;1" <<<"$1" &&
           grep -q "nsWebNavRequestor .*{85dc53e2-bc40-4683-8b02-f4692e71f1aa} @TavloraCorp/nsWebNavRequestor;1" <<<"$1"' _ "$out"
check "status names the start-up entry" grep -q "TavloraCom = @TavloraCorp/TavloraCom;1" <<<"$out"
check "status sees the embedded service" grep -q "answers (HTTP 200)" <<<"$out"
check "status counts the history" grep -q "entries *2" <<<"$out"

# --- history, kept by the profile for the next run ---------------------------
out=$(tav history)
check "history lists both uploads oldest first" \
  bash -c '[ "$(cut -f2 <<<"$1" | sed -n 1p)" = name=sample.png ] && [ "$(cut -f2 <<<"$1" | sed -n 2p)" = name=landscape.jpg ]' _ "$out"
check "a picture that fits has no thumbnail" grep -q $'thumb_link=(absent)' <<<"$(sed -n 1p <<<"$out")"
check "--json upload parses" python3 -c 'import json,sys; d=json.loads(sys.argv[1]); assert d["links"]==[] and d["skipped"]==["/nonexistent.png"]' "$(tav --json upload /nonexistent.png 2>/dev/null)"
json=$(tav --json history)
check "--json history parses" python3 -c 'import json,sys; d=json.loads(sys.argv[1]); assert len(d["history"])==2 and d["history"][0]["thumb_link"] is None' "$json"

# --- settings and a paste --------------------------------------------------------
check "set linkStyle 1" grep -qx 'linkStyle 1' <<<"$(tav set linkStyle 1)"
check "get linkStyle" grep -qx 'linkStyle 1' <<<"$(tav get linkStyle)"
check "set publicStatus 2 stores false" grep -qx 'publicStatus false' <<<"$(tav set publicStatus 2)"
check "hasHistory is read-only" bash -c '! "$@" 2>/dev/null' _ "$root/tavlora" --profile "$work/profile" set hasHistory 0
out=$(tav paste 0)
check "paste 0 fills both text areas with the bulletin-board link" \
  test "$(grep -c '^\[URL=http://www.tavlora.test/image.php?id=.*\]\[IMG\]http://img.*/sample.png\[/IMG\]\[/URL\]$' <<<"$out")" = 2
check "paste past the history fails" bash -c '! "$@" >/dev/null 2>&1' _ "$root/tavlora" --profile "$work/profile" paste 5
check "bad usage exits 2" bash -c '"$@" >/dev/null 2>&1; [ $? = 2 ]' _ "$root/tavlora" --profile "$work/profile" frobnicate
tav set linkStyle 0 >/dev/null

# --- the link's image serves the uploaded bytes -----------------------------------
start_service --no-small-thumbs
out=$(tav --service "127.0.0.1:$port" upload examples/sample.png 2>/dev/null)
src=$(grep -o 'img src="[^"]*"' <<<"$out" | head -1 | sed 's/img src="//; s/"$//')
check "the link names the image itself" grep -q '/i/.*/sample.png$' <<<"$src"
curl -s -x "127.0.0.1:$port" -o "$work/fetched" "$src"
check "the link's image URL serves the same bytes" cmp -s "$work/fetched" examples/sample.png

# --- drop: the toolbar as target opens the service's page -------------------------
out=$(tav --service "127.0.0.1:$port" drop examples/sample.png examples/landscape.jpg 2>/dev/null); code=$?
check "drop exits 0" test "$code" = 0
check "drop posts the pictures page with the two ids" \
  bash -c 'grep -q "^POST http://tavlora.test/toolbar/pictures.php$" <<<"$1" && [ "$(grep -c "^  id\[\]=i/" <<<"$1")" = 2 ]' _ "$out"

# --- a service that closes every connection ---------------------------------------
start_service --fault /=drop
start=$(date +%s)
tav --service "127.0.0.1:$port" --timeout 30 upload examples/sample.png examples/landscape.jpg \
  >"$work/drop.out" 2>"$work/drop.err"; code=$?
elapsed=$(( $(date +%s) - start ))
check "a dropping service ends with exit 1" test "$code" = 1
check "one line per skipped file" test "$(grep -c '^tavlora: skipped ' "$work/drop.err")" = 2
check "within the time limit ($elapsed s)" test "$elapsed" -lt 60

# --- files that cannot be uploaded -----------------------------------------------
echo "not an image" >"$work/notes.txt"
tav upload "$work/missing.png" "$work/notes.txt" examples/sample.png >/dev/null 2>"$work/bad.err"; code=$?
check "unknown and unsupported files end with exit 1" test "$code" = 1
check "a missing file is named" grep -q '^tavlora: no such file: .*missing.png$' "$work/bad.err"
check "an unsupported file is named with its reason" grep -q '^tavlora: refused .*notes.txt: Unsupported file type$' "$work/bad.err"

echo "$failures failed"
[ "$failures" = 0 ]
