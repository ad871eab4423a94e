#!/usr/bin/env bash
# Every library the module imports is one of Windows' own, found in the
# system folder of the Wine prefix; the host's xpcom.dll is not among them.
set -uo pipefail
dll=$1
system32=${WINEPREFIX:-$HOME/.wine}/drive_c/windows/system32
[ -d "$system32" ] || { echo "no system folder at $system32"; exit 1; }
imports=$(i686-w64-mingw32-objdump -p "$dll" | sed -n 's/^[[:space:]]*DLL Name: //p')
[ -n "$imports" ] || { echo "no imports found in $dll"; exit 1; }
status=0
for name in $imports; do
  if [ -n "$(find "$system32" -maxdepth 1 -iname "$name" -print -quit)" ]; then
    echo "system: $name"
  else
    echo "not a system library: $name"
    status=1
  fi
done
exit $status
