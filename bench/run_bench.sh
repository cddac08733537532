#!/usr/bin/env bash
# Times travo against `cat IN > OUT` on large generated drawings of Release 10 and 2000.
#
# usage: bench/run_bench.sh [--travo PATH] [--generator PATH] [--sizes "250M 1G"]
#                           [--formats "ascii binary"] [--kinds "r10 r2000 curves"]
#                           [--runs N] [--data DIR] [--keep]
#
# Kinds of drawing: r10, a Release 10 drawing of every entity the translator
# handles; r2000, a Release 2000 drawing (subclass markers, handles, owners,
# the later tables and sections; binary with 2-byte group codes) of entities
# that Release 9 has; curves, a Release 2000 drawing made mostly of
# LWPOLYLINE, ELLIPSE, SPLINE and MTEXT. For each size, format and kind the
# drawing is made by travo_generate into DIR
# (default ${TMPDIR:-/tmp}/travo-bench) and reused by later runs. Each drawing
# is read once to warm the page cache; then, N times (default 3), `cat IN > OUT`,
# a plain read/write copy (`dd bs=64K`, since cat may copy inside the kernel
# without passing the bytes through a program) and `travo IN OUT` are run in
# turn in a scratch folder, travo's console output going to a file. The best time of each is kept, and the peak resident
# memory of travo over the runs is taken from /usr/bin/time -v (Debian package
# "time"). The result is a Markdown table on standard output; progress goes to
# standard error. MB are 10^6 bytes, MiB 2^20 bytes. Each row gives travo's
# speed on a later drawing as a share of its speed on the Release 10 drawing
# of the same size and format. A run of travo on a later drawing that stops
# is shown in its row with travo's message (the program may not read such
# drawings yet); the script exits non-zero if a run on a Release 10 drawing
# fails.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
travo="$root/build/travo"
generator="$root/build/bench/travo_generate"
sizes="250M 1G"
formats="ascii binary"
kinds="r10 r2000 curves"
runs=3
data="${TMPDIR:-/tmp}/travo-bench"
keep=0

usage() {
  sed -n '3,5p' "${BASH_SOURCE[0]}" | sed 's/^# //' >&2
  exit 2
}

while [[ $# -gt 0 ]]; do
  case "$1" in
    --travo) travo=$2; shift 2 ;;
    --generator) generator=$2; shift 2 ;;
    --sizes) sizes=$2; shift 2 ;;
    --formats) formats=$2; shift 2 ;;
    --kinds) kinds=$2; shift 2 ;;
    --runs) runs=$2; shift 2 ;;
    --data) data=$2; shift 2 ;;
    --keep) keep=1; shift ;;
    *) usage ;;
  esac
done

[[ $runs =~ ^[1-9][0-9]*$ ]] || { echo "run_bench: --runs wants a positive number" >&2; exit 2; }
for kind in $kinds; do
  case "$kind" in
    r10 | r2000 | curves) ;;
    *) echo "run_bench: unknown kind '$kind' (r10, r2000 or curves)" >&2; exit 2 ;;
  esac
done
for program in "$travo" "$generator"; do
  [[ -x $program ]] || { echo "run_bench: no program at $program (build first)" >&2; exit 2; }
done
travo=$(cd "$(dirname "$travo")" && pwd)/$(basename "$travo")
generator=$(cd "$(dirname "$generator")" && pwd)/$(basename "$generator")
timer=/usr/bin/time
if [[ ! -x $timer ]]; then
  echo "run_bench: $timer not found (Debian package \"time\"); peak memory not measured" >&2
  timer=""
fi

mkdir -p "$data"
data=$(cd "$data" && pwd)
work=$(mktemp -d "$data/work.XXXXXX")
if [[ $keep -eq 0 ]]; then
  trap 'rm -rf "$work"' EXIT
else
  echo "run_bench: keeping the scratch folder $work" >&2
fi

log() { echo "run_bench: $*" >&2; }

# Seconds since the epoch, to the microsecond.
now() { echo "${EPOCHREALTIME/,/.}"; }

# The generator's words for a kind of drawing.
kind_words() {
  case "$1" in
    r10) echo "--release 10" ;;
    r2000) echo "--release 2000 --mix plain" ;;
    curves) echo "--release 2000 --mix curves" ;;
  esac
}

# Prints the path of the drawing of this size, format and kind, making it if
# it is missing or was made by another generator. Its entity counts are kept
# beside it in a .counts file.
drawing() {
  local size=$1 format=$2 kind=$3
  local path="$data/${kind}_${size}_${format}.dxf"
  local stamp words
  words=$(kind_words "$kind")
  stamp="$(md5sum < "$generator" | cut -d' ' -f1) --size $size --format $format $words"
  if [[ ! -f $path || ! -f $path.counts || $(head -n 1 "$path.counts") != "$stamp" ]]; then
    log "generating $path"
    rm -f "$path.counts"
    # shellcheck disable=SC2086 # the words are separate arguments
    "$generator" --size "$size" --format "$format" $words "$path" 2> "$path.tmp"
    { echo "$stamp"; cat "$path.tmp"; } > "$path.counts"
    rm -f "$path.tmp"
  fi
  echo "$path"
}

# Runs a command with its standard output and errors to a file; prints the
# wall time in seconds, the peak resident memory in KiB (n/a without
# /usr/bin/time) and the exit status.
timed() {
  local out=$1 start end status=0 rss="n/a"
  shift
  sync
  start=$(now)
  if [[ -n $timer ]]; then
    "$timer" -v -o "$work/time.txt" "$@" > "$out" 2>&1 || status=$?
  else
    "$@" > "$out" 2>&1 || status=$?
  fi
  end=$(now)
  if [[ -n $timer ]]; then
    rss=$(awk -F': ' '/Maximum resident set size/ {print $2}' "$work/time.txt")
  fi
  awk -v s="$start" -v e="$end" -v r="$rss" -v x="$status" 'BEGIN { printf "%.6f %s %d\n", e - s, r, x }'
}

# Speed of travo in MB/s on the Release 10 drawing of each size and format.
declare -A r10_speed

# Times one drawing and prints its table row.
bench_drawing() {
  local size=$1 format=$2 kind=$3 path bytes entities
  path=$(drawing "$size" "$format" "$kind")
  bytes=$(stat -c %s "$path")
  entities=$(awk 'NR > 1 && $1 !~ /\// && $1 != "bytes" { n += $NF } END { print n }' "$path.counts")
  cd "$work"
  ln -sf "$path" IN.DXF
  cat IN.DXF > /dev/null
  local best_cat="" best_copy="" best_travo="" peak=0 run stopped=""
  for ((run = 1; run <= runs; run++)); do
    rm -f CAT.DXF COPY.DXF OUT.DXF OUT.del
    local cat_time copy_time travo_time rss status
    read -r cat_time _ status < <(timed CAT.DXF cat IN.DXF)
    rm -f CAT.DXF
    read -r copy_time _ status < <(timed COPY.DXF dd if=IN.DXF bs=64K status=none)
    rm -f COPY.DXF
    read -r travo_time rss status < <(timed travo.out "$travo" IN.DXF OUT.DXF)
    if [[ $status -ne 0 ]] || ! grep -q "translation COMPLETE" travo.out; then
      log "travo failed on $path (status $status); the end of its console output:"
      tail -c 2000 travo.out >&2
      [[ $kind == r10 ]] && exit 1
      stopped=$(grep -a -o 'ERROR - [^\r]*' travo.out | head -n 1 | tr -d '\r|')
      stopped=${stopped:-status $status}
    fi
    best_cat=$(awk -v a="$cat_time" -v b="${best_cat:-$cat_time}" 'BEGIN { print (a < b ? a : b) }')
    best_copy=$(awk -v a="$copy_time" -v b="${best_copy:-$copy_time}" 'BEGIN { print (a < b ? a : b) }')
    best_travo=$(awk -v a="$travo_time" -v b="${best_travo:-$travo_time}" 'BEGIN { print (a < b ? a : b) }')
    if [[ $rss == n/a || $peak == n/a ]]; then
      peak=n/a
    elif ((rss > peak)); then
      peak=$rss
    fi
    log "$kind $format $size run $run: cat ${cat_time}s, copy ${copy_time}s, travo ${travo_time}s"
    [[ -n $stopped ]] && break
  done
  local out_bytes speed
  out_bytes=$(( $([[ -f OUT.DXF ]] && stat -c %s OUT.DXF || echo 0) + $([[ -f OUT.del ]] && stat -c %s OUT.del || echo 0) ))
  speed=$(awk -v b="$bytes" -v t="$best_travo" 'BEGIN { printf "%.1f", b / 1e6 / t }')
  [[ $kind == r10 ]] && r10_speed["$size $format"]=$speed
  awk -v k="$kind" -v f="$format" -v s="$size" -v b="$bytes" -v n="$entities" -v o="$out_bytes" \
      -v c="$best_cat" -v d="$best_copy" -v t="$best_travo" -v p="$peak" -v v="$speed" \
      -v r="${r10_speed["$size $format"]:-}" -v x="$stopped" 'BEGIN {
    mem = (p == "n/a") ? "n/a" : sprintf("%.1f", p / 1024)
    share = (x != "") ? "stopped: " x : (r == "" || r == 0) ? "n/a" : sprintf("%.2f", v / r)
    printf "| %s %s %s | %.1f | %d | %.1f | %.3f | %.3f | %.3f | %.2f | %.1f | %s | %s |\n",
           k, f, s, b / 1e6, n, o / 1e6, c, d, t, t / c, v, mem, share
  }' >> "$work/rows.md"
  cd "$root"
}

# Release 10 first, so that every later drawing finds its yardstick.
ordered_kinds=""
[[ " $kinds " == *" r10 "* ]] && ordered_kinds="r10"
for kind in $kinds; do
  [[ $kind == r10 ]] || ordered_kinds+=" $kind"
done
for size in $sizes; do
  for format in $formats; do
    for kind in $ordered_kinds; do
      bench_drawing "$size" "$format" "$kind"
    done
  done
done

cpu=$(awk -F': ' '/model name/ { print $2; exit }' /proc/cpuinfo 2> /dev/null || echo unknown)
echo "travo against cat, best time of $runs run(s) each; $cpu, $(nproc) cores; output to a file."
echo
echo "| drawing | input (MB) | entities | output (MB) | cat (s) | read/write copy (s) | travo (s) | travo / cat | travo (MB/s) | peak RSS (MiB) | speed / r10 |"
echo "|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|"
cat "$work/rows.md"
