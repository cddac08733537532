#!/usr/bin/env bash
# Measures travo's peak memory on drawings of one very long entity.
#
# usage: bench/long_entity_memory.sh [--travo PATH] [--generator PATH] [--sizes "1M 64M 512M"]
#                                    [--formats "ascii binary"] [--limit-mib N] [--data DIR]
#
# For each size and format travo_long_entity writes a drawing whose ENTITIES
# section is one CIRCLE of that size (into DIR, default
# ${TMPDIR:-/tmp}/travo-long-entity, reused by later runs); travo translates
# it once in a scratch folder under /usr/bin/time -v (Debian package "time"),
# its address space limited to N MiB (default 16384) so that a build whose
# memory grows with the entity cannot take the machine down. The result is a
# Markdown table on standard output: exit status, seconds, peak resident
# memory and the size of the CREATE file. MB are 10^6 bytes, MiB 2^20 bytes.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
travo="$root/build/travo"
generator="$root/build/bench/travo_long_entity"
sizes="1M 64M 512M"
formats="ascii binary"
limit_mib=16384
data="${TMPDIR:-/tmp}/travo-long-entity"

usage() {
  sed -n '4,5p' "${BASH_SOURCE[0]}" | sed 's/^# //' >&2
  exit 2
}

while [[ $# -gt 0 ]]; do
  case "$1" in
    --travo) travo=$2; shift 2 ;;
    --generator) generator=$2; shift 2 ;;
    --sizes) sizes=$2; shift 2 ;;
    --formats) formats=$2; shift 2 ;;
    --limit-mib) limit_mib=$2; shift 2 ;;
    --data) data=$2; shift 2 ;;
    *) usage ;;
  esac
done

for program in "$travo" "$generator" /usr/bin/time; do
  [[ -x $program ]] || { echo "long_entity_memory: no program at $program" >&2; exit 2; }
done
travo=$(cd "$(dirname "$travo")" && pwd)/$(basename "$travo")
mkdir -p "$data"
data=$(cd "$data" && pwd)
work=$(mktemp -d "$data/work.XXXXXX")
trap 'rm -rf "$work"' EXIT

echo "| drawing | input (MB) | status | travo (s) | peak RSS (MiB) | CREATE file (MB) |"
echo "|---|---:|---:|---:|---:|---:|"
for size in $sizes; do
  for format in $formats; do
    path="$data/circle_${size}_${format}.dxf"
    [[ -f $path ]] || "$generator" --size "$size" --format "$format" "$path"
    rm -f "$work"/OUT.* "$work/time.txt"
    status=0
    (cd "$work" && ulimit -v $((limit_mib * 1024)) &&
      exec /usr/bin/time -v -o time.txt "$travo" "$path" OUT.DXF /L > travo.out 2>&1) || status=$?
    rss=$(awk -F': ' '/Maximum resident set size/ {print $2}' "$work/time.txt")
    seconds=$(awk -F': ' '/Elapsed \(wall clock\)/ {print $2}' "$work/time.txt" |
      awk -F: '{ s = 0; for (i = 1; i <= NF; i++) s = s * 60 + $i; print s }')
    create=$( [[ -f $work/OUT.DXF ]] && stat -c %s "$work/OUT.DXF" || echo 0)
    awk -v f="$format" -v s="$size" -v b="$(stat -c %s "$path")" -v x="$status" -v t="$seconds" \
        -v r="${rss:-0}" -v c="$create" 'BEGIN {
      printf "| %s %s | %.1f | %d | %.2f | %.1f | %.1f |\n", f, s, b / 1e6, x, t, r / 1024, c / 1e6
    }'
  done
done
