#!/usr/bin/python3
"""Reads a generated drawing with ezdxf and checks it against the generator's counts.

usage: check_drawing.py DRAWING COUNTS

COUNTS is what travo_generate printed on standard error ("NAME count" lines).
Exits 0 when ezdxf loads the drawing and finds every entity the generator
says it wrote, 1 on a mismatch, 77 when ezdxf is not installed (a skip).
"""
import collections
import sys

try:
    import ezdxf
except ImportError:
    print("ezdxf is not installed (Debian package python3-ezdxf)")
    sys.exit(77)

# Polyline flags the generator uses, by kind; each must occur.
POLYLINE_FLAGS = {
    "2D polyline": {0, 1},
    "spline-fit polyline": {4, 5},
    "3D polyline": {8, 9},
    "polygon mesh": {16, 17, 48, 49},
}


def read_counts(path):
    counts = {}
    with open(path) as f:
        for line in f:
            name, _, value = line.rpartition(" ")
            counts[name] = int(value)
    return counts


def entity_counts(doc):
    """Counts entities as the generator does: vertices, attributes and
    sequence ends as entities of their own, BLOCK and ENDBLK once a block."""
    counts = collections.Counter()
    flags = set()
    layouts = [doc.modelspace()]
    for block in doc.blocks:
        if block.name.lower() in ("*model_space", "*paper_space"):
            continue
        layouts.append(block)
        counts["BLOCK"] += 1
        counts["ENDBLK"] += 1
    for layout in layouts:
        for entity in layout:
            kind = entity.dxftype()
            counts[kind] += 1
            if kind == "LINE":
                level = entity.dxf.start.z == entity.dxf.end.z
                counts["LINE/level" if level else "LINE/sloped"] += 1
            elif kind == "POLYLINE":
                counts["VERTEX"] += len(entity.vertices)
                counts["SEQEND"] += 1
                flags.add(entity.dxf.flags)
            elif kind == "INSERT" and entity.attribs:
                counts["ATTRIB"] += len(entity.attribs)
                counts["SEQEND"] += 1
    return counts, flags


def main():
    if len(sys.argv) != 3:
        print(__doc__)
        return 2
    doc = ezdxf.readfile(sys.argv[1])
    expected = read_counts(sys.argv[2])
    expected.pop("bytes", None)
    found, flags = entity_counts(doc)
    failures = []
    for name, count in sorted(expected.items()):
        if found[name] != count:
            failures.append(f"{name}: generator wrote {count}, ezdxf found {found[name]}")
    for name in sorted(set(found) - set(expected)):
        failures.append(f"{name}: ezdxf found {found[name]}, generator wrote none")
    for kind, wanted in POLYLINE_FLAGS.items():
        if not wanted & flags:
            failures.append(f"no {kind} (flags {sorted(wanted)}) in the drawing")
    if doc.header.get("$HANDLING") != 1 or "$UCSORG" not in doc.header:
        failures.append("header lacks the Release 10 variables $HANDLING and $UCSORG")
    for line in failures:
        print(line)
    total = sum(v for k, v in expected.items() if "/" not in k)
    print(f"{sys.argv[1]}: {total} entities, {len(failures)} mismatches")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
