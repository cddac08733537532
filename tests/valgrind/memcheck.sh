#!/usr/bin/env bash
# Runs the travo binary under valgrind memcheck on one drawing and fails on
# any memory error or leak, or on an exit status other than the expected.
# Usage: memcheck.sh TRAVO EXPECTED_STATUS DRAWING [--cut BYTES] [--full-create] [SWITCH...]
#   --cut BYTES    translate only the first BYTES bytes of the drawing
#   --full-create  the CREATE file is linked to /dev/full
# Exits 77 (skipped) when valgrind is not installed.
set -uo pipefail
travo="$1" expected="$2" drawing="$3"
shift 3
if ! command -v valgrind >/dev/null; then
  echo "valgrind not installed (Debian package valgrind): memcheck skipped"
  exit 77
fi
if [[ ! -f "$drawing" ]]; then
  echo "no drawing $drawing: memcheck skipped"
  exit 77
fi
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
input="$(realpath "$drawing")"
if [[ "${1:-}" == --cut ]]; then
  head -c "$2" "$drawing" > "$work/cut.dxf"
  input="$work/cut.dxf"
  shift 2
fi
if [[ "${1:-}" == --full-create ]]; then
  ln -s /dev/full "$work/out.dxf"
  shift
fi
cd "$work"
valgrind -q --error-exitcode=99 --leak-check=full --show-leak-kinds=definite,indirect,possible \
  --errors-for-leak-kinds=definite,indirect,possible --track-origins=yes \
  "$travo" "$input" out.dxf "$@" > console.txt 2> valgrind.txt
status=$?
cat valgrind.txt
if [[ $status -eq 99 ]]; then
  echo "memcheck found errors in travo $input $*"
  exit 1
fi
if [[ $status -ne $expected ]]; then
  echo "travo $input $* ended with status $status, expected $expected"
  tail -c 400 console.txt
  exit 1
fi
echo "memcheck clean: travo $(basename "$input") $*, status $status"
