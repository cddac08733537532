#!/usr/bin/env bash
# Runs the benchmark script once on tiny drawings of every kind and checks what it reports.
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
  --kinds "r10 r2000 curves" \
  --data "$scratch/data" --keep > "$scratch/table.md" 2> "$scratch/progress.txt"
status=$?
[[ $status -eq 0 ]] || fail "run_bench.sh ended with status $status"

grep -q '^| drawing | input (MB) | entities | output (MB) | cat (s) | read/write copy (s) | travo (s) |.* speed / r10 |$' "$scratch/table.md" ||
  fail "no table heading"
number='^ *[0-9]+(\.[0-9]+)? *$'
for kind in r10 r2000 curves; do
  for format in ascii binary; do
    name="$kind $format"
    row=$(grep "^| $name 200K |" "$scratch/table.md") || fail "no row for the $name drawing"
    IFS="|" read -r _ _ input entities output cat_s copy_s travo_s ratio speed rss share _ <<< "$row"
    for field in "$input" "$entities" "$cat_s" "$copy_s" "$travo_s" "$ratio" "$speed"; do
      [[ $field =~ $number ]] || fail "$name row has a field that is no number: '$field'"
    done
    awk -v v="$input" 'BEGIN { exit !(v >= 0.19 && v <= 0.21) }' || fail "$name drawing is $input MB, not 0.2"
    ((entities > 500)) || fail "$name drawing has only $entities entities"
    if [[ -x /usr/bin/time ]]; then
      [[ $rss =~ $number ]] || fail "$name row has no peak memory: '$rss'"
    fi
    if [[ $kind == r10 ]]; then
      awk -v v="$output" 'BEGIN { exit !(v > 0) }' || fail "$name run left no output"
      [[ $share =~ ^\ *1\.00\ *$ ]] || fail "$name row compares itself as '$share', not 1.00"
    else
      # A program that cannot read later drawings yet stops with its message.
      [[ $share =~ $number || $share =~ ^\ stopped:\ ERROR\ -\ [A-Z] ]] ||
        fail "$name row has neither a speed share nor a stop: '$share'"
    fi
  done
done

# The last run kept its scratch folder (a curves drawing, run last): a
# completed run's CREATE file must end with EOF.
work=$(sed -n 's/^run_bench: keeping the scratch folder //p' "$scratch/progress.txt")
[[ -d $work ]] || fail "the scratch folder was not kept"
if grep -q "translation COMPLETE" "$work/travo.out"; then
  last=$(tail -n 1 "$work/OUT.DXF" | tr -d '\r')
  [[ $last == EOF ]] || fail "the CREATE file ends with '$last', not EOF"
else
  grep -q "ERROR - " "$work/travo.out" || fail "travo neither completed nor stopped with a message"
fi

rm -rf "$scratch"
echo "PASS: benchmark table has a row for every kind and format, each run completed or stopped with its message"
