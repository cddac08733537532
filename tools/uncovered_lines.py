#!/usr/bin/python3
"""Sums up an lcov file of src/: line coverage per layer and in total, then
every line that no test ran, by file and function, as ranges of lines.

Usage: uncovered_lines.py COVERAGE_LCOV SRC_DIR
"""

import bisect
import os
import re
import subprocess
import sys
from collections import defaultdict


def read_lcov(path):
    """Yields (file, {line: count}, [(first line, function)]) per file."""
    name, lines, functions = None, {}, []
    with open(path) as f:
        for row in f:
            row = row.rstrip("\n")
            if row.startswith("SF:"):
                name, lines, functions = row[3:], {}, []
            elif row.startswith("FN:"):
                line, function = row[3:].split(",", 1)
                functions.append((int(line), function))
            elif row.startswith("DA:"):
                line, count = row[3:].split(",")[:2]
                lines[int(line)] = max(lines.get(int(line), 0), int(count))
            elif row == "end_of_record" and name:
                yield name, lines, sorted(functions)


def demangle(names):
    if not names:
        return {}
    result = subprocess.run(["c++filt"], input="\n".join(names), capture_output=True, text=True, check=True)
    return dict(zip(names, result.stdout.splitlines()))


def short_name(name):
    """The qualified name of a function without its parameters, its file
    (for one of internal linkage) or the anonymous namespace; a lambda is
    named after the function that holds it."""
    name = name.split(":", 1)[1] if re.match(r"^[\w.]+\.(cc|h):", name) else name
    name = name.replace("(anonymous namespace)::", "")
    lambda_tail = "$_" in name or "{lambda" in name
    depth, end = 0, len(name)
    for i, c in enumerate(name):
        if c == "<":
            depth += 1
        elif c == ">":
            depth -= 1
        elif c == "(" and depth == 0:
            end = i
            break
    return name[:end] + (" (a lambda in it)" if lambda_tail else "")


def ranges(lines):
    out, start, last = [], None, None
    for line in lines:
        if start is not None and line == last + 1:
            last = line
            continue
        if start is not None:
            out.append(str(start) if start == last else f"{start}-{last}")
        start = last = line
    if start is not None:
        out.append(str(start) if start == last else f"{start}-{last}")
    return ", ".join(out)


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    src = os.path.abspath(sys.argv[2])
    files = [(os.path.relpath(n, src), l, f) for n, l, f in read_lcov(sys.argv[1])]
    files.sort()
    names = demangle(sorted({fn for _, _, fns in files for _, fn in fns}))
    layers = defaultdict(lambda: [0, 0])
    for name, lines, _ in files:
        layer = layers[name.split("/")[0]]
        layer[0] += sum(1 for c in lines.values() if c > 0)
        layer[1] += len(lines)
    total = [sum(v[0] for v in layers.values()), sum(v[1] for v in layers.values())]
    print(f"{'layer':<14}{'lines':>8}{'run':>8}{'cover':>9}")
    for layer, (run, count) in sorted(layers.items()) + [("total", total)]:
        print(f"{layer:<14}{count:>8}{run:>8}{100.0 * run / max(count, 1):>8.1f}%")
    print()
    for name, lines, functions in files:
        missed = sorted(line for line, count in lines.items() if count == 0)
        if not missed:
            continue
        print(f"{name}: {len(missed)} of {len(lines)} lines not run")
        starts = [line for line, _ in functions]
        by_function = defaultdict(list)
        for line in missed:
            at = bisect.bisect_right(starts, line) - 1
            function = short_name(names.get(functions[at][1], functions[at][1])) if at >= 0 else "(file scope)"
            by_function[function].append(line)
        for function, missed_lines in by_function.items():
            print(f"  {function}: {ranges(missed_lines)}")


if __name__ == "__main__":
    main()
