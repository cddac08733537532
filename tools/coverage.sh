#!/usr/bin/env bash
# Measures the line coverage of src/ by the whole test suite: builds with
# clang's source-based coverage in build-coverage/ (or $TRAVO_COVERAGE_BUILD),
# runs every ctest test (the program started by a test writes its counts
# too), and writes into that folder report.txt (per file), summary.txt (per
# layer and in total, then every line not run, by file and function) and
# coverage.lcov. Prints summary.txt's figures. Needs clang, llvm-profdata
# and llvm-cov (Debian: clang, llvm).
# Usage: tools/coverage.sh [JOBS=4]
set -euo pipefail
cd "$(dirname "$0")/.."
jobs="${1:-4}"
build="${TRAVO_COVERAGE_BUILD:-build-coverage}"
profdata="$(command -v llvm-profdata-14 || command -v llvm-profdata)"
llvm_cov="$(command -v llvm-cov-14 || command -v llvm-cov)"
flags="-fprofile-instr-generate -fcoverage-mapping"

cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" >/dev/null
cmake --build "$build" -j "$jobs"

# %4m: the processes of one program share four count files, merged as they
# end, so that thousands of runs of travo leave four files, not thousands.
rm -rf "$build/profiles"
mkdir -p "$build/profiles"
status=0
LLVM_PROFILE_FILE="$PWD/$build/profiles/%4m.profraw" \
  ctest --test-dir "$build" -j "$jobs" --output-on-failure >"$build/ctest.txt" 2>&1 || status=$?
tail -n 3 "$build/ctest.txt"

"$profdata" merge -sparse "$build"/profiles/*.profraw -o "$build/coverage.profdata"
# The test program, then every other program a test runs.
objects=("$build"/travo_tests)
for program in "$build"/travo "$build"/bench/travo_bench_tests; do
  [[ -x "$program" ]] && objects+=(-object "$program")
done
"$llvm_cov" report "${objects[@]}" -instr-profile="$build/coverage.profdata" "$PWD/src" \
  -ignore-filename-regex='_test\.cc$' >"$build/report.txt"
"$llvm_cov" export "${objects[@]}" -instr-profile="$build/coverage.profdata" -format=lcov "$PWD/src" \
  -ignore-filename-regex='_test\.cc$' >"$build/coverage.lcov"
/usr/bin/python3 tools/uncovered_lines.py "$build/coverage.lcov" "$PWD/src" >"$build/summary.txt"
sed -n '/^$/q;p' "$build/summary.txt"
echo "per file: $build/report.txt; uncovered lines: $build/summary.txt"
if ((status != 0)); then
  echo "some tests failed (status $status): $build/ctest.txt"
  exit 1
fi
