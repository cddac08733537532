#!/usr/bin/env bash
# Runs the benchmark script once on tiny drawings and checks what it reports.
#
# usage: bench/smoke_test.sh TRAVO GENERATOR SCRATCH
set -uo pipefail

travo=$1 generator=$2 scratch=$3
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
rm -rf "$scratch"
mkdir -p "$scratch"

fail() {
  echo "FAIL: $*"
  echo "--- table:"; cat "$scratch/table.md"
  echo "--- progress:"; cat "$scratch/progress.txt"
  exit 1
}

bash "$here/run_bench.sh" --travo "$travo" --generator "$generator" --sizes 200K --runs 1 \
  --data "$scratch/data" --keep > "$scratch/table.md" 2> "$scratch/progress.txt"
status=$?
[[ $status -eq 0 ]] || fail "run_bench.sh ended with status $status"

grep -q '^| drawing | input (MB) | entities | output (MB) | cat (s) | read/write copy (s) | travo (s) |' "$scratch/table.md" ||
  fail "no table heading"
for format in ascii binary; do
  row=$(grep "^| $format 200K |" "$scratch/table.md") || fail "no row for the $format drawing"
  IFS="|" read -r _ _ input entities output cat_s copy_s travo_s ratio speed rss _ <<< "$row"
  number='^ *[0-9]+(\.[0-9]+)? *$'
  for field in "$input" "$entities" "$output" "$cat_s" "$copy_s" "$travo_s" "$ratio" "$speed"; do
    [[ $field =~ $number ]] || fail "$format row has a field that is no number: '$field'"
  done
  awk -v v="$input" 'BEGIN { exit !(v >= 0.19 && v <= 0.21) }' || fail "$format drawing is $input MB, not 0.2"
  ((entities > 1000)) || fail "$format drawing has only $entities entities"
  awk -v v="$output" 'BEGIN { exit !(v > 0) }' || fail "$format run left no output"
  if [[ -x /usr/bin/time ]]; then
    [[ $rss =~ $number ]] || fail "$format row has no peak memory: '$rss'"
  fi
done

# The last run kept its scratch folder: travo's CREATE file must be complete.
work=$(sed -n 's/^run_bench: keeping the scratch folder //p' "$scratch/progress.txt")
[[ -d $work ]] || fail "the scratch folder was not kept"
last=$(tail -n 1 "$work/OUT.DXF" | tr -d '\r')
[[ $last == EOF ]] || fail "the CREATE file ends with '$last', not EOF"
grep -q "translation COMPLETE" "$work/travo.out" || fail "travo did not report completion"

rm -rf "$scratch"
echo "PASS: benchmark table has both rows and travo completed"
