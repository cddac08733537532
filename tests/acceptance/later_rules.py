#!/usr/bin/python3
"""What the CREATE file of a drawing of a later release must be: a plain Release 9 drawing.

A drawing of Release 11 or later is told from a Release 10 one by what it
holds: 2-byte group codes (binary), a $ACADVER of AC1009 or later, or, in a
drawing without one, subclass markers (group 100), which only later
releases write. Its CREATE file must hold only the sections HEADER, TABLES,
BLOCKS and ENTITIES, only the tables LTYPE, LAYER, STYLE and VIEW, only
entity types that Release 9 has, only group codes 0 to 79, 210 to 239 and
999, and a $ACADVER of AC1006 or earlier; ezdxf must read it without its
recover mode.

Usage:
  later_rules.py CREATE [DEL]

Exit status: 0 when the CREATE file keeps the rules, 1 when it breaks one,
2 when a file cannot be read, 77 when ezdxf is not installed.
"""

import collections
import io
import os
import re
import sys

try:
    import ezdxf
    from ezdxf.lldxf.tagger import ascii_tags_loader
    from ezdxf.lldxf.const import DXFStructureError
except ImportError:  # pragma: no cover - depends on the machine
    ezdxf = None
    DXFStructureError = Exception

SKIP = 77

KEPT_SECTIONS = ("HEADER", "TABLES", "BLOCKS", "ENTITIES")
KEPT_TABLES = ("LTYPE", "LAYER", "STYLE", "VIEW")
RELEASE9_ENTITIES = {
    "LINE", "POINT", "CIRCLE", "ARC", "TRACE", "SOLID", "TEXT", "SHAPE", "INSERT", "ATTDEF",
    "ATTRIB", "POLYLINE", "VERTEX", "SEQEND", "3DFACE", "DIMENSION", "3DLINE",
}
# Release 10 has the same entity types; a drawing with any other holds
# entities of a later release.
# Group 0 values that frame a block body or a section rather than name an entity.
FRAME_NAMES = {"SECTION", "ENDSEC", "BLOCK", "ENDBLK", "EOF"}
NEWEST_ACADVER = 1006
FIRST_LATER_ACADVER = 1009
BINARY_SENTINEL = b"AutoCAD Binary DXF"
# How much of a drawing is looked at to tell its release.
START_BYTES = 1 << 16


class Problem(str):
    """A failure message that says which check it belongs to.

    kind is one of "completes", "structure", "ezdxf", "dxflib", "librecad",
    "picture", "binary": the names that the table of expected failures
    (later_expectations.py) uses.
    """

    def __new__(cls, kind, text):
        problem = str.__new__(cls, text)
        problem.kind = kind
        return problem


# ---------------------------------------------------------------------------
# Telling the release


_ASCII_ACADVER = re.compile(rb"\$ACADVER[ \t]*\r?\n[ \t]*1[ \t]*\r?\n[ \t]*AC(\d{4})")
_BINARY_ACADVER = re.compile(rb"\$ACADVER\x00(?:\x01|\x01\x00)AC(\d{4})")


def release_marks(path):
    """(number of $ACADVER or None, holds a subclass marker, 2-byte codes)."""
    with open(path, "rb") as source:
        start = source.read(START_BYTES)
    if start.lstrip()[:18] == BINARY_SENTINEL:
        body = start[start.find(BINARY_SENTINEL) + 22:]
        two_byte = body[:2] == b"\x00\x00"
        found = _BINARY_ACADVER.search(start)
        markers = b"\x00d\x00AcDb" in start or b"dAcDb" in start
        return (int(found.group(1)) if found else None), markers, two_byte
    found = _ASCII_ACADVER.search(start)
    return (int(found.group(1)) if found else None), has_marker_group(start), False


def has_marker_group(start):
    """True when the code lines of ASCII DXF bytes hold a group 100."""
    lines = start.replace(b"\r\n", b"\n").split(b"\n")
    return any(line.strip() == b"100" for line in lines[0:len(lines) - 1:2])


def is_later_release(path):
    """True for a drawing of Release 11 or later (see the module comment)."""
    acadver, markers, two_byte = release_marks(path)
    if two_byte:
        return True
    return acadver >= FIRST_LATER_ACADVER if acadver is not None else markers


def later_entity_types(path):
    """Entity types that Release 10 does not have in an ASCII drawing's
    ENTITIES and BLOCKS sections, sorted; none for a binary drawing."""
    with open(path, "rb") as source:
        data = source.read()
    if data.lstrip()[:18] == BINARY_SENTINEL:
        return []
    found = set()
    section = None
    previous = None
    for code, value in tags_of(data.split(b"\x1a", 1)[0].decode("latin-1")):
        if code == 2 and previous == "SECTION":
            section = value.strip()
        if code == 0 and value == "ENDSEC":
            section = None
        if code == 0 and section in ("ENTITIES", "BLOCKS") and value not in FRAME_NAMES \
                and value not in RELEASE9_ENTITIES:
            found.add(value)
        previous = value if code == 0 else None
    return sorted(found)


def tags_of(text):
    """(code, value) pairs of ASCII DXF text, read by ezdxf's tag loader."""
    return [(tag.code, tag.value.strip() if tag.code == 0 else tag.value)
            for tag in ascii_tags_loader(io.StringIO(text, newline=None), skip_comments=False)]


def load_tags(path):
    with open(path, "rb") as source:
        return tags_of(source.read().decode("latin-1"))


# ---------------------------------------------------------------------------
# The rules


def allowed_code(code):
    return 0 <= code <= 79 or 210 <= code <= 239 or code == 999


def acadver_number(value):
    """1006 for "AC1006"; None for a value of another form ("AC2.10")."""
    found = re.match(r"\s*AC(\d{4})\s*$", value)
    return int(found.group(1)) if found else None


class StructureWalk:
    """Walks the groups of a CREATE file and collects what breaks the rules."""

    def __init__(self, label):
        self.label = label
        self.problems = []
        self.section = None
        self.bad_codes = collections.Counter()
        self.first_bad_code = {}
        self.bad_types = collections.Counter()
        self.first_bad_type = {}
        self.entity_number = 0
        self.entity = None

    def where(self):
        if self.section in ("ENTITIES", "BLOCKS") and self.entity:
            return "%s entity #%d %s" % (self.section, self.entity_number, self.entity)
        return self.section or "outside the sections"

    def add(self, text):
        self.problems.append(Problem("structure", "%s: CREATE: %s" % (self.label, text)))

    def walk(self, tags):
        previous = (None, None)
        for index, (code, value) in enumerate(tags):
            if not allowed_code(code):
                self.bad_codes[code] += 1
                self.first_bad_code.setdefault(code, self.where())
            if code == 0:
                self.group_0(value)
            elif code == 2 and previous == (0, "SECTION"):
                self.open_section(value.strip())
            elif code == 2 and previous == (0, "TABLE"):
                if value.strip() not in KEPT_TABLES:
                    self.add("table %s, which Release 9 does not have" % value.strip())
            elif self.section == "HEADER" and previous == (9, "$ACADVER"):
                self.acadver(value)
            previous = (code, value.strip())
        self.summarise()
        return self.problems

    def group_0(self, name):
        if name == "ENDSEC":
            self.section = None
            return
        if self.section not in ("ENTITIES", "BLOCKS") or name in FRAME_NAMES:
            return
        self.entity_number += 1
        self.entity = name
        if name not in RELEASE9_ENTITIES:
            self.bad_types[name] += 1
            self.first_bad_type.setdefault(name, self.where())

    def open_section(self, name):
        self.section = name
        self.entity_number = 0
        if name not in KEPT_SECTIONS:
            self.add("section %s, which Release 9 does not have" % name)

    def acadver(self, value):
        number = acadver_number(value)
        if number is not None and number > NEWEST_ACADVER:
            self.add("$ACADVER is %s, a release after Release 10" % value.strip())

    def summarise(self):
        for name, count in sorted(self.bad_types.items()):
            self.add("%d entities of type %s, which Release 9 does not have (first: %s)"
                     % (count, name, self.first_bad_type[name]))
        if self.bad_codes:
            self.add("groups of codes that Release 9 does not have: %s"
                     % "; ".join("%d (%d, first in %s)" % (code, count, self.first_bad_code[code])
                                 for code, count in sorted(self.bad_codes.items())))


def structure_problems(tags, label):
    """The rules that the CREATE file's groups break, as Problems."""
    return StructureWalk(label).walk(tags)


# ---------------------------------------------------------------------------
# Entity counts as ezdxf sees them


def counted_layouts(doc):
    """(scope, layout) of model space and of every block but the two spaces."""
    yield "entities", doc.modelspace()
    for block in doc.blocks:
        if block.name.lower() not in ("*model_space", "*paper_space"):
            yield "blocks", block


def ezdxf_counts(doc):
    """Entities by (scope, type), with vertices, attributes and sequence ends
    counted as entities of their own, as they stand in the file."""
    counts = collections.Counter()
    for scope, layout in counted_layouts(doc):
        for entity in layout:
            kind = entity.dxftype()
            counts[(scope, kind)] += 1
            if kind == "POLYLINE":
                counts[(scope, "VERTEX")] += len(entity.vertices)
                counts[(scope, "SEQEND")] += 1
            elif kind == "INSERT" and entity.attribs:
                counts[(scope, "ATTRIB")] += len(entity.attribs)
                counts[(scope, "SEQEND")] += 1
    return dict(counts)


def tag_counts(tags):
    """Entities by (scope, type) from the groups, for a file ezdxf rejects."""
    counts = collections.Counter()
    section = None
    previous = None
    for code, value in tags:
        if code == 2 and previous == "SECTION":
            section = value.strip()
        if code == 0:
            previous = value
            if value == "ENDSEC":
                section = None
            elif section in ("ENTITIES", "BLOCKS") and value not in FRAME_NAMES:
                counts[("blocks" if section == "BLOCKS" else "entities", value)] += 1
        else:
            previous = None
    return dict(counts)


class LaterModel:
    """What the checks of a later drawing's translation learnt of its CREATE file."""

    later = True

    def __init__(self, counts, notes):
        self.counts = counts
        self.notes = notes


def check(create, dele=None, label="drawing"):
    """Checks a CREATE file (and .del file) by the rules; returns
    (problems, notes, LaterModel). Raises DXFStructureError when a file is
    not a group sequence at all."""
    tags = load_tags(create)
    problems = structure_problems(tags, label)
    notes = []
    if dele is not None:
        load_tags(dele)
    try:
        counts = ezdxf_counts(ezdxf.readfile(create))
    except Exception as error:  # any complaint of the reader counts
        problems.append(Problem("ezdxf", "%s: ezdxf does not read the CREATE file without"
                                " its recover mode: %s" % (label, error or type(error).__name__)))
        counts = tag_counts(tags)
        notes.append("entities counted from the groups of the CREATE file")
    return problems, notes, LaterModel(counts, notes)


def main(argv):
    if ezdxf is None:
        print("SKIP: ezdxf is not installed (Debian package python3-ezdxf)")
        return SKIP
    if len(argv) not in (1, 2):
        print(__doc__)
        return 2
    try:
        problems, notes, _ = check(argv[0], argv[1] if len(argv) > 1 else None,
                                   os.path.basename(argv[0]))
    except (OSError, DXFStructureError) as error:
        print("cannot read: %s" % error)
        return 2
    for text in notes:
        print("note: " + text)
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
