#!/usr/bin/env bash
# Runs the long-entity memory script once on small drawings and checks its
# table: every run completed, with a peak memory far below the entity.
#
# usage: bench/long_entity_smoke_test.sh TRAVO GENERATOR SCRATCH
set -uo pipefail

travo=$1 generator=$2 scratch=$3
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
rm -rf "$scratch"
mkdir -p "$scratch"
[[ -x /usr/bin/time ]] || { echo "SKIP: /usr/bin/time not found (Debian package \"time\")"; exit 77; }

bash "$here/long_entity_memory.sh" --travo "$travo" --generator "$generator" --sizes 24M \
  --data "$scratch" > "$scratch/table.md" 2> "$scratch/errors.txt"
status=$?
fail() {
  echo "FAIL: $*"
  cat "$scratch/table.md" "$scratch/errors.txt"
  exit 1
}
[[ $status -eq 0 ]] || fail "long_entity_memory.sh ended with status $status"
for format in ascii binary; do
  row=$(grep "^| $format 24M |" "$scratch/table.md") || fail "no row for the $format drawing"
  IFS="|" read -r _ _ input exit_status seconds rss create _ <<< "$row"
  ((exit_status == 0)) || fail "$format run ended with status $exit_status"
  awk -v r="$rss" 'BEGIN { exit !(r > 0 && r < 64) }' || fail "$format run peaked at $rss MiB"
  awk -v c="$create" 'BEGIN { exit !(c > 24) }' || fail "$format CREATE file of $create MB"
done
rm -rf "$scratch"
echo "PASS: one entity of 24 MB translated in both forms within 64 MiB"
