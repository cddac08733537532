#!/usr/bin/env bash
# Writes the seed inputs of travo_fuzz into folder OUT: every sample, every
# test fixture and every public drawing of every release, as ASCII and
# (when it converts) as binary, each under a few choices of switches. The
# first two bytes of a seed are the switch byte and its parameter
# (fuzz/fuzz_input.h). An ASCII drawing longer than a seed may be (MAX_LEN,
# the fuzzer's -max_len, less those two bytes) is cut at a group boundary and
# closed (fuzz/fit_drawing.py), so that libFuzzer does not cut it mid-line.
# Usage: fuzz/make_seeds.sh OUT [CORPUS_DIR [MAX_LEN]]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="${1:?usage: make_seeds.sh OUT [CORPUS_DIR]}"
corpus="${2:-$root/../shared/corpus}"
max_len="${3:-65536}"
mkdir -p "$out"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

# seed NAME PREFIX_BYTES FILE [SKIP]: prefix bytes, then FILE from byte SKIP+1.
seed() {
  { printf "$2"; tail -c +"$((${4:-0} + 1))" "$3"; } > "$out/$1"
}

n=0
for drawing in "$root"/samples/*.dxf "$root"/tests/fixtures/*.dxf "$corpus"/*.dxf; do
  [[ -f "$drawing" ]] || continue
  stem="$(basename "$drawing" .dxf)"
  if [[ "$(head -c 18 "$drawing")" == "AutoCAD Binary DXF" ]]; then
    seed "$stem.bin" '\x00\x00' "$drawing"
    seed "$stem.bin-v26" '\x03\x00' "$drawing" 22
  else
    /usr/bin/python3 "$root/fuzz/fit_drawing.py" "$((max_len - 2))" "$drawing" "$tmp/a"
    seed "$stem" '\x00\x00' "$tmp/a"
    seed "$stem-v26-ucs" '\x16\x00' "$tmp/a"
    seed "$stem-g62-f2" '\x68\x3e' "$tmp/a"
    if /usr/bin/python3 "$root/tests/acceptance/to_binary.py" "$tmp/a" "$tmp/b" \
        --drop-comments --drop-wide-codes >/dev/null 2>&1; then
      seed "$stem.bin" '\x01\x00' "$tmp/b" 22
      seed "$stem.bin-v26-e" '\x83\x10' "$tmp/b" 22
    fi
  fi
  n=$((n + 1))
done
# The fuzz findings kept as regression inputs seed the next run too.
cp "$root"/tests/fixtures/fuzz/* "$out"/ 2>/dev/null || true
echo "seeds for $n drawings in $out"
