#!/usr/bin/env bash
# Counts the instructions travo executes per input byte on one processor, next to a memchr line copy of the same drawing.
#
# usage: bench/instructions.sh [--travo PATH] [--old PATH] [--generator PATH] [--line-copy PATH]
#                              [--size 20M] [--kinds "ascii binary convert-ascii convert-binary"] [--data DIR]
#
# Kinds of drawing, all of Release 10 made by travo_generate: ascii and
# binary, the realistic mix of every entity kind; convert-ascii and
# convert-binary, --mix convert, mostly entities that are converted rather
# than copied. Each drawing is made into DIR (default
# ${TMPDIR:-/tmp}/travo-bench) and reused by later runs. travo (and, with
# --old, a second build, for a before/after column) translates it under
# `valgrind --tool=callgrind` limited to one processor (`taskset -c 0`, so
# no threads are started), and travo_line_copy (bench/line_copy.cc: memchr
# for each line end, each line written unchanged) copies it the same way.
# Callgrind counts every instruction of the process, so the counts repeat
# from run to run whatever else the machine does. The result is a Markdown
# table on standard output: instructions per input byte of each program,
# and travo's count as a multiple of the line copy's. Progress goes to
# standard error.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
travo="$root/build/travo"
old=""
generator="$root/build/bench/travo_generate"
line_copy="$root/build/bench/travo_line_copy"
size=20M
kinds="ascii binary convert-ascii convert-binary"
data="${TMPDIR:-/tmp}/travo-bench"

usage() {
  sed -n '4,5p' "${BASH_SOURCE[0]}" | sed 's/^# //' >&2
  exit 2
}

while [[ $# -gt 0 ]]; do
  case "$1" in
    --travo) travo=$2; shift 2 ;;
    --old) old=$2; shift 2 ;;
    --generator) generator=$2; shift 2 ;;
    --line-copy) line_copy=$2; shift 2 ;;
    --size) size=$2; shift 2 ;;
    --kinds) kinds=$2; shift 2 ;;
    --data) data=$2; shift 2 ;;
    *) usage ;;
  esac
done
command -v valgrind > /dev/null || { echo "instructions: valgrind not found (Debian package \"valgrind\")" >&2; exit 2; }
for program in "$travo" "$generator" "$line_copy" ${old:+"$old"}; do
  [[ -x $program ]] || { echo "instructions: no program at $program (build first)" >&2; exit 2; }
done
for kind in $kinds; do
  case "$kind" in
    ascii | binary | convert-ascii | convert-binary) ;;
    *) echo "instructions: unknown kind '$kind'" >&2; exit 2 ;;
  esac
done

mkdir -p "$data"
data=$(cd "$data" && pwd)
work=$(mktemp -d "$data/instructions.XXXXXX")
trap 'rm -rf "$work"' EXIT

# The drawing of a kind, made when it is not there yet; prints its path.
drawing() {
  local kind=$1 format=${1#convert-} words=""
  [[ $kind == convert-* ]] && words="--mix convert"
  local path="$data/r10_${size}_${kind}.dxf"
  if [[ ! -f $path ]]; then
    echo "instructions: generating $path" >&2
    # shellcheck disable=SC2086
    "$generator" --size "$size" --format "$format" $words "$path" 2> /dev/null
  fi
  echo "$path"
}

# Instructions that `program args...` executes on one processor, each run
# from the same start: no output files and no log left by the run before,
# whose presence sends travo down other paths (a log to create or append
# to, files to empty).
count() {
  find "$work" -mindepth 1 -delete
  (cd "$work" && taskset -c 0 valgrind --tool=callgrind --callgrind-out-file=callgrind.out "$@" \
    > /dev/null 2> valgrind.txt) || { echo "instructions: $1 failed (see $work/valgrind.txt)" >&2; exit 1; }
  awk '/^(summary|totals):/ { print $2; exit }' "$work/callgrind.out"
}

per_byte() { awk -v n="$1" -v b="$2" 'BEGIN { printf "%.1f", n / b }'; }

if [[ -n $old ]]; then
  echo "| drawing | input (MB) | line copy (instr./byte) | travo before (instr./byte) | travo (instr./byte) | travo / line copy |"
  echo "|---|---:|---:|---:|---:|---:|"
else
  echo "| drawing | input (MB) | line copy (instr./byte) | travo (instr./byte) | travo / line copy |"
  echo "|---|---:|---:|---:|---:|"
fi
for kind in $kinds; do
  path=$(drawing "$kind")
  bytes=$(stat -c %s "$path")
  echo "instructions: $kind" >&2
  copy=$(count "$line_copy" "$path" OUT.DXF)
  new=$(count "$travo" "$path" OUT.DXF)
  row="| $kind $size | $(awk -v b="$bytes" 'BEGIN { printf "%.1f", b / 1e6 }') | $(per_byte "$copy" "$bytes")"
  if [[ -n $old ]]; then
    before=$(count "$old" "$path" OUT.DXF)
    row+=" | $(per_byte "$before" "$bytes")"
  fi
  row+=" | $(per_byte "$new" "$bytes") | $(awk -v n="$new" -v c="$copy" 'BEGIN { printf "%.1f", n / c }') |"
  echo "$row"
done
