#!/usr/bin/env bash
# Times batch mode on a folder of small generated drawings against single
# runs of the same drawings.
#
# usage: bench/batch_bench.sh [--travo PATH] [--generator PATH] [--count N] [--jobs N] [--data DIR]
#
# Makes N drawings (default 200) of mixed sizes (asked for as 4K to 256K;
# the generator's least drawing is about 96 KB) and forms
# (ASCII with LF, ASCII with CR LF, binary) with travo_generate into DIR
# (default ${TMPDIR:-/tmp}/travo-batch-bench), then times, best of three:
# one `travo IN OUT` per drawing, one after the other, and
# `travo --out-dir OUT --jobs J DIR`. J defaults to the processors the run
# may use (nproc). Prints the times and the ratio of the batch's time to the
# sum of the single runs divided by J; below 1 the batch does better than J
# single runs side by side would ideally do. Exits non-zero if a run fails
# or a batch output differs from its single run.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
travo="$root/build/travo"
generator="$root/build/bench/travo_generate"
count=200
jobs=$(nproc)
data="${TMPDIR:-/tmp}/travo-batch-bench"

while [[ $# -gt 0 ]]; do
  case "$1" in
    --travo) travo=$2; shift 2 ;;
    --generator) generator=$2; shift 2 ;;
    --count) count=$2; shift 2 ;;
    --jobs) jobs=$2; shift 2 ;;
    --data) data=$2; shift 2 ;;
    *) sed -n '4,4p' "${BASH_SOURCE[0]}" | sed 's/^# //' >&2; exit 2 ;;
  esac
done

drawings="$data/drawings"
if [[ $(find "$drawings" -name '*.dxf' 2>/dev/null | wc -l) -ne $count ]]; then
  rm -rf "$drawings"
  mkdir -p "$drawings"
  sizes=(4K 16K 64K 256K)
  forms=("ascii lf" "ascii crlf" "binary lf")
  for ((i = 0; i < count; i++)); do
    read -r format eol <<<"${forms[i % 3]}"
    "$generator" --size "${sizes[i % 4]}" --format "$format" --eol "$eol" --seed "$i" \
      "$drawings/d$(printf %03d "$i").dxf" 2>/dev/null
  done
fi

now() { date +%s.%N; }

single_runs() {
  local out="$data/single" start
  rm -rf "$out"
  mkdir -p "$out"
  start=$(now)
  (cd "$out" && for f in "$drawings"/*.dxf; do "$travo" "$f" "$(basename "$f")" >/dev/null; done)
  echo "$(now) - $start" | bc
}

batch_run() {
  local out="$data/batch" start
  rm -rf "$out"
  start=$(now)
  "$travo" --out-dir "$out" --jobs "$jobs" "$drawings" >/dev/null
  echo "$(now) - $start" | bc
}

best() { sort -g | head -1; }

single=$(for _ in 1 2 3; do single_runs; done | best)
batch=$(for _ in 1 2 3; do batch_run; done | best)
for f in "$drawings"/*.dxf; do
  name=$(basename "$f")
  cmp -s "$data/single/$name" "$data/batch/$name" || { echo "differs: $name" >&2; exit 1; }
  cmp -s "$data/single/${name%.dxf}.del" "$data/batch/${name%.dxf}.del" || { echo "differs: ${name%.dxf}.del" >&2; exit 1; }
done
bytes=$(du -sb "$drawings" | cut -f1)
printf 'drawings: %d, %.1f MB; jobs: %d\n' "$count" "$(echo "$bytes / 1000000" | bc -l)" "$jobs"
printf 'single runs, one after another: %.2f s\n' "$single"
printf 'batch mode:                     %.2f s\n' "$batch"
printf 'ratio batch / (single / jobs):  %.2f\n' "$(echo "$batch / ($single / $jobs)" | bc -l)"
