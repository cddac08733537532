#!/usr/bin/env bash
# Runs the instruction count once on tiny drawings of every kind and checks the table it prints.
#
# usage: bench/instructions_smoke_test.sh TRAVO GENERATOR LINE_COPY SCRATCH
set -uo pipefail

travo=$1 generator=$2 line_copy=$3 scratch=$4
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
command -v valgrind > /dev/null || { echo "SKIP: valgrind not found"; exit 77; }
rm -rf "$scratch"
mkdir -p "$scratch"

bash "$here/instructions.sh" --travo "$travo" --old "$travo" --generator "$generator" --line-copy "$line_copy" \
  --size 100K --data "$scratch" > "$scratch/table.md" 2> "$scratch/progress.txt" ||
  { echo "FAIL: instructions.sh ended with status $?"; cat "$scratch/progress.txt"; exit 1; }
number='^ *[0-9]+\.[0-9] *$'
for kind in ascii binary convert-ascii convert-binary; do
  row=$(grep "^| $kind 100K |" "$scratch/table.md") || { echo "FAIL: no row for $kind"; cat "$scratch/table.md"; exit 1; }
  IFS="|" read -r _ _ input copy before after ratio _ <<< "$row"
  for field in "$input" "$copy" "$before" "$after" "$ratio"; do
    [[ $field =~ $number ]] || { echo "FAIL: $kind row has a field that is no number: '$field'"; exit 1; }
  done
  # The same build counted twice executes nearly the same instructions: the
  # status line is redrawn by the clock, which moves the count by a few
  # hundred to a few thousand, up to a tenth per byte on a drawing this small.
  awk -v a="$before" -v b="$after" 'BEGIN { d = a - b; if (d < 0) d = -d; exit !(d <= 0.01 * a + 0.1) }' ||
    { echo "FAIL: $kind counted $before and then $after"; exit 1; }
done
echo "instructions table checked"
