#!/usr/bin/env bash
# What ./tavlora says on stderr when a person makes the usual mistakes: each
# file named as typed and for what stands there, result codes in words, one
# line per thing told; with -v the codes by name, the Windows paths and the
# run's timing too.
set -uo pipefail
source "$(dirname "$0")/cli_support.sh"

files=$work/files
mkdir -p "$files/adir"
cp examples/sample.png "$files/sample.png"
cp examples/sample.png "$files/grow.png"
cp examples/sample.png "$files/noread.png"
chmod 000 "$files/noread.png"
cp examples/sample.png "$files/new"$'\n'"line.png"
mkfifo "$files/fifo.png"
echo "not a picture" >"$files/notes.txt"
printf '<p><img src="sample.png"></p>\n' >"$files/one.html"
# The Windows path Wine shows for a file of the folder, as -v names it.
windows_files="Z:${files//\//\\}"

# Runs a command from the folder of the files, as a person types it there.
tav_in_files() { (cd "$files" && "$root/tavlora" --profile "$work/profile" "$@"); }

# --- each mistake: its line as typed, once; no Windows path nor raw code -----
# what|arguments|the line on stderr|exit code
while IFS='|' read -r what arguments line expected; do
  # shellcheck disable=SC2086
  tav_in_files $arguments >/dev/null 2>"$work/m.err"; code=$?
  check "$what: exits $expected" test "$code" = "$expected"
  check "$what: says so once" test "$(grep -cFx -- "$line" "$work/m.err")" = 1
  check "$what: prints no line twice" test -z "$(sort "$work/m.err" | uniq -d)"
  case $arguments in
    -v*) ;;
    *) check "$what: names no Windows path and no bare code" bash -c '! grep -q "Z:\|0x" "$1"' _ "$work/m.err" ;;
  esac
  [ "$(grep -cFx -- "$line" "$work/m.err")" = 1 ] || sed 's/^/  stderr: /' "$work/m.err"
done <<EOF
a directory|upload adir|tavlora: refused adir: is a directory|1
a device|upload /dev/null|tavlora: refused /dev/null: is a device, not a file|1
another device dropped|drop /dev/zero|tavlora: refused /dev/zero: is a device, not a file|1
a FIFO|upload fifo.png|tavlora: refused fifo.png: is a FIFO (named pipe), not a file|1
a FIFO transloaded|transload fifo.png|tavlora: refused fifo.png: is a FIFO (named pipe), not a file|1
a FIFO as a file address|transload file://$files/fifo.png|tavlora: refused file://$files/fifo.png: is not a file (a device, a FIFO or a socket)|1
a missing file|upload missing.png|tavlora: no such file: missing.png|1
a local file transloaded is a file, not a url|transload notes.txt|tavlora: skipped notes.txt: Cannot upload file: notes.txt (the service refused it: the file notes.txt is not an image the service can read)|1
a missing history entry|paste 99|tavlora: no history entry 99|1
a missing page|page nope.html|tavlora: no such file: nope.html|1
a page that is a directory|page adir|tavlora: cannot read the page adir: is a directory|1
a page that is a FIFO|page fifo.png|tavlora: cannot read the page fifo.png: is a FIFO (named pipe), not a file|1
an image past the page's one|page one.html --image 2 transload|tavlora: the page has 1 image, no image 2|1
-v: a missing history entry by its code's name|-v paste 99|tavlora: no history entry 99 (NS_ERROR_ILLEGAL_VALUE 0x80070057)|1
-v: a missing file with its Windows path|-v upload missing.png|tavlora: no such file: missing.png ($windows_files\\missing.png)|1
-v: a directory with its Windows path|-v drop adir|tavlora: refused adir ($windows_files\\adir): is a directory|1
EOF

# --- -v: the run's timing ----------------------------------------------------------
tav_in_files -v upload sample.png >/dev/null 2>"$work/m.err"; code=$?
check "-v upload exits 0" test "$code" = 0
check "-v upload prints the run's timing" grep -q '^tavlora: timing run_ms=[0-9.]* ' "$work/m.err"
tav_in_files upload sample.png >/dev/null 2>"$work/m.err"
check "without -v no timing" bash -c '! grep -q "timing" "$1"' _ "$work/m.err"

# --- a name with a line break: one line, quoted as a shell reads it back --------
tav_in_files upload "new"$'\n'"line.png" sample.png >/dev/null 2>"$work/m.err"; code=$?
check "a name with a line break exits 1" test "$code" = 1
check "... and is told in one quoted line" \
  grep -qFx "tavlora: refused 'new'\$'\\n''line.png': its name holds a character that Windows file names cannot" "$work/m.err"
check "... with nothing of it on a line of its own" bash -c '! grep -qx "line.png.*" "$1"' _ "$work/m.err"

# --- an unreadable file: a command without the power to read any file --------
# Root reads every file: without that capability it is refused as anyone is.
# A set-up of its own, so that its host has no more power than the command.
TAVLORA_LINGER=0 setpriv --inh-caps=-dac_override,-dac_read_search \
  --bounding-set=-dac_override,-dac_read_search \
  bash -c 'cd "$1" && "$2/tavlora" --profile "$3" upload noread.png' _ "$files" "$root" "$work/profile" \
  >/dev/null 2>"$work/m.err"; code=$?
check "an unreadable file exits 1" test "$code" = 1
check "... and is refused as such" grep -qFx "tavlora: refused noread.png: permission denied" "$work/m.err"

# --- a file that grows past the module's limit while the run goes on ------------
# The service answers the first file at once and keeps its answer to the
# second for a while; once the first is logged, the third grows to 200 MB
# (sparse), and the module passes it over for its size.
cp examples/sample.png "$files/second.png"
start_service --fault "/=ok@1,delay:5000@1"
(cd "$files" && exec "$root/tavlora" --profile "$work/profile" --service "127.0.0.1:$port" \
  upload sample.png second.png grow.png >/dev/null 2>"$work/m.err") &
run=$!
until grep -q '^POST ' "$service_log" 2>/dev/null || ! kill -0 "$run" 2>/dev/null; do sleep 0.02; done
truncate -s 200M "$files/grow.png"
wait "$run"; code=$?
check "a file grown past the limit exits 1" test "$code" = 1
check "... and is skipped with the module's own text" \
  grep -qFx "tavlora: skipped grow.png: File is too big" "$work/m.err"
check "... after the others were uploaded" \
  bash -c '! grep -q "sample.png\|second.png" "$1" && [ "$(grep -c "^POST " "$2")" = 2 ]' _ "$work/m.err" "$service_log"

finish
