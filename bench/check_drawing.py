#!/usr/bin/python3
"""Reads a generated drawing with ezdxf and checks it against the generator's counts.

usage: check_drawing.py DRAWING COUNTS

COUNTS is what travo_generate printed on standard error ("NAME count" lines).
Exits 0 when ezdxf loads the drawing (without its recover mode) and finds
every entity the generator says it wrote, and the drawing is of the kind
it claims to be, 1 on a mismatch, 77 when ezdxf is not installed (a skip).
A Release 10 drawing must hold every kind of polyline and the variables
of Release 10; a Release 2000 drawing the variables of the later
releases, and either the three kinds of polyline that Release 2000 still
writes (plain mix) or mostly LWPOLYLINE, ELLIPSE, SPLINE and MTEXT
(curves mix).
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
LATER_POLYLINE_KINDS = ("2D polyline", "3D polyline", "polygon mesh")
# The entities a drawing of the curves mix is mostly made of.
CURVES = ("LWPOLYLINE", "ELLIPSE", "SPLINE", "MTEXT")
CURVES_SHARE = 0.8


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


def missing_polylines(flags, kinds):
    return [f"no {kind} (flags {sorted(POLYLINE_FLAGS[kind])}) in the drawing"
            for kind in kinds if not POLYLINE_FLAGS[kind] & flags]


def release10_kind(doc, flags, kinds):
    failures = missing_polylines(flags, kinds)
    if doc.header.get("$HANDLING") != 1 or "$UCSORG" not in doc.header:
        failures.append("header lacks the Release 10 variables $HANDLING and $UCSORG")
    return failures


def later_kind(doc, expected, flags):
    failures = []
    if "$INSUNITS" not in doc.header or "$HANDSEED" not in doc.header:
        failures.append("header lacks the later variables $INSUNITS and $HANDSEED")
    if "LWPOLYLINE" not in expected:
        return failures + missing_polylines(flags, LATER_POLYLINE_KINDS)
    entities = collections.Counter(e.dxftype() for e in doc.modelspace())
    curves = sum(entities[kind] for kind in CURVES)
    total = sum(entities.values())
    if curves < CURVES_SHARE * total:
        failures.append(f"only {curves} of {total} entities are {', '.join(CURVES)}")
    failures += [f"no {kind} in the drawing" for kind in CURVES if not entities[kind]]
    return failures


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
    if doc.dxfversion == "AC1015":
        failures += later_kind(doc, expected, flags)
    else:
        failures += release10_kind(doc, flags, POLYLINE_FLAGS)
    for line in failures:
        print(line)
    total = sum(v for k, v in expected.items() if "/" not in k)
    print(f"{sys.argv[1]}: {total} entities, {len(failures)} mismatches")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
