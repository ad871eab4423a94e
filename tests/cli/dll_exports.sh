#!/usr/bin/env bash
# The module is a 32-bit PE DLL whose only export is its entry point.
set -uo pipefail
dll=$1
file -b "$dll" | grep -q '^PE32 executable (DLL).*Intel 80386' || { echo "not a PE32 i386 DLL: $(file -b "$dll")"; exit 1; }
exports=$(i686-w64-mingw32-objdump -p "$dll" |
  sed -n '/\[Ordinal\/Name Pointer\] Table/,/^$/p' | sed -n 's/^[[:space:]]*\[ *[0-9]*\] //p')
echo "exports: $exports"
[ "$exports" = NSGetModule ]
