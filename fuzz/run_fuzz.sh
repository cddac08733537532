#!/usr/bin/env bash
# Builds travo_fuzz with clang in build-fuzz/ (or $TRAVO_FUZZ_BUILD) and
# fuzzes the translator for SECONDS with JOBS processes in parallel.
# Findings land in artifacts/ of that folder; the growing corpus in its
# corpus/ is kept between runs. Exits non-zero when a run found a crash, leak, sanitizer
# report, timeout or out-of-memory.
# Usage: fuzz/run_fuzz.sh [SECONDS=60] [JOBS=1]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
jobs="${2:-1}"
build="${TRAVO_FUZZ_BUILD:-build-fuzz}"
max_len=65536

cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DTRAVO_FUZZ=ON >/dev/null
cmake --build "$build" --target travo_fuzz -j 4
fuzz/make_seeds.sh "$build/seeds" "" "$max_len"
mkdir -p "$build/corpus" "$build/artifacts"

options=(-dict=fuzz/dxf.dict -max_len="$max_len" -rss_limit_mb=1024 -timeout=10
         -max_total_time="$seconds" -artifact_prefix="$build/artifacts/" -print_final_stats=1)
if ((jobs > 1)); then
  # Fork mode: keeps fuzzing after a finding and collects every one.
  options+=(-fork="$jobs" -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1)
fi
before=$(ls "$build/artifacts" | wc -l)
status=0
"$build/fuzz/travo_fuzz" "${options[@]}" "$build/corpus" "$build/seeds" || status=$?
after=$(ls "$build/artifacts" | wc -l)
if ((status != 0 || after > before)); then
  echo "travo_fuzz found $((after - before)) new input(s) in $build/artifacts (status $status)"
  exit 1
fi
echo "travo_fuzz: nothing found in $seconds s"
