#!/usr/bin/env bash
# Measures the line coverage of src/ by fuzz inputs: builds travo_fuzz with
# clang's source-based coverage in build-fuzz-coverage/ (or
# $TRAVO_FUZZ_COVERAGE_BUILD), runs every input of the given folders once,
# and writes summary.txt there (per layer and in total, then every line not
# run, by file and function). Only the code that the program links counts.
# Usage: tools/fuzz_coverage.sh FOLDER... (e.g. build-fuzz/corpus build-fuzz/seeds)
set -euo pipefail
cd "$(dirname "$0")/.."
(($# > 0)) || { echo "usage: tools/fuzz_coverage.sh FOLDER..." >&2; exit 2; }
build="${TRAVO_FUZZ_COVERAGE_BUILD:-build-fuzz-coverage}"
profdata="$(command -v llvm-profdata-14 || command -v llvm-profdata)"
llvm_cov="$(command -v llvm-cov-14 || command -v llvm-cov)"
flags="-fprofile-instr-generate -fcoverage-mapping"

cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DTRAVO_FUZZ=ON -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" >/dev/null
cmake --build "$build" --target travo_fuzz -j 4

rm -rf "$build/profiles"
mkdir -p "$build/profiles"
status=0
LLVM_PROFILE_FILE="$PWD/$build/profiles/%p.profraw" "$build/fuzz/travo_fuzz" -runs=0 -max_len=65536 \
  -rss_limit_mb=2048 -timeout=60 -artifact_prefix="$build/" "$@" >"$build/replay.txt" 2>&1 || status=$?
if ((status != 0)); then
  echo "an input failed (status $status): $build/replay.txt"
  exit 1
fi
tail -n 1 "$build/replay.txt"
"$profdata" merge -sparse "$build"/profiles/*.profraw -o "$build/coverage.profdata"
"$llvm_cov" export "$build/fuzz/travo_fuzz" -instr-profile="$build/coverage.profdata" -format=lcov "$PWD/src" \
  -ignore-filename-regex='_test\.cc$' >"$build/coverage.lcov"
/usr/bin/python3 tools/uncovered_lines.py "$build/coverage.lcov" "$PWD/src" >"$build/summary.txt"
sed -n '/^$/q;p' "$build/summary.txt"
echo "uncovered lines: $build/summary.txt"
