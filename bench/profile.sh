#!/usr/bin/env bash
# Shows where travo spends its time on a generated drawing.
#
# usage: bench/profile.sh [--travo PATH] [--generator PATH] [--size 20M]
#                         [--format ascii|binary] [--tool perf|callgrind] [--top N]
#                         [--data DIR]
#
# The drawing is made as by run_bench.sh (and shared with it, in DIR, default
# ${TMPDIR:-/tmp}/travo-bench). travo translates it in a scratch folder with
# its console output to a file, under `perf record` (sampling the CPU clock,
# so it works where hardware counters are not offered, with DWARF call graphs) or under valgrind's
# callgrind. The N (default 25) functions with the most time of their own are
# listed (with perf also those with the most time including their callees), with their source files when travo was built with debug
# information (for example -DCMAKE_BUILD_TYPE=RelWithDebInfo).
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
travo="$root/build/travo"
generator="$root/build/bench/travo_generate"
size=20M
format=ascii
tool=perf
top=25
data="${TMPDIR:-/tmp}/travo-bench"

usage() {
  sed -n '4,6p' "${BASH_SOURCE[0]}" | sed 's/^# //' >&2
  exit 2
}

while [[ $# -gt 0 ]]; do
  case "$1" in
    --travo) travo=$2; shift 2 ;;
    --generator) generator=$2; shift 2 ;;
    --size) size=$2; shift 2 ;;
    --format) format=$2; shift 2 ;;
    --tool) tool=$2; shift 2 ;;
    --top) top=$2; shift 2 ;;
    --data) data=$2; shift 2 ;;
    *) usage ;;
  esac
done
[[ $tool == perf || $tool == callgrind ]] || usage
for program in "$travo" "$generator"; do
  [[ -x $program ]] || { echo "profile: no program at $program (build first)" >&2; exit 2; }
done
travo=$(cd "$(dirname "$travo")" && pwd)/$(basename "$travo")

mkdir -p "$data"
data=$(cd "$data" && pwd)
path="$data/r10_${size}_${format}.dxf"
if [[ ! -f $path ]]; then
  echo "profile: generating $path" >&2
  "$generator" --size "$size" --format "$format" "$path" 2> /dev/null
fi
work=$(mktemp -d "$data/profile.XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"
ln -s "$path" IN.DXF

if [[ $tool == perf ]]; then
  perf record -q -e cpu-clock -F 10000 --call-graph dwarf -o perf.data "$travo" IN.DXF OUT.DXF \
    > travo.out 2>&1
  # perf pads its lines with empty columns; drop them.
  tidy() { grep -E '^ +[0-9]' | sed -E 's/[ -]+$//' | awk -v n="$top" 'NR <= n' || true; }
  echo "Self time by function, travo on $(basename "$path") (perf, cpu-clock):"
  perf report -i perf.data --stdio --no-children --sort dso,symbol,srcfile 2> /dev/null | tidy
  echo
  echo "Time including callees, travo's own functions:"
  perf report -i perf.data --stdio --children --sort symbol 2> /dev/null |
    grep -E 'travo::' | tidy
else
  valgrind --tool=callgrind --callgrind-out-file=callgrind.out "$travo" IN.DXF OUT.DXF \
    > travo.out 2> valgrind.txt
  echo "Instructions by function, travo on $(basename "$path") (callgrind):"
  callgrind_annotate callgrind.out 2> /dev/null | sed -n '/file:function$/,$p' |
    awk -v n="$((top + 2))" 'NR >= 3 && NR <= n' || true
fi
grep -q "translation COMPLETE" travo.out || { echo "profile: travo did not complete" >&2; exit 1; }
