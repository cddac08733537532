#!/usr/bin/python3
"""Checks one translation: the TRANSLATE file against its CREATE and .del files.

The expected contents of both output files are worked out here, from the
TRANSLATE file alone, by the translation rules (sections, header variables,
removed tables, the entity rule table, the LINE, 3D polyline, mesh and
Release 2.6 spline conversions); a drawing of a later release is first
turned into the Release 10 drawing it holds (later_model.py). The CREATE and
.del files are then read with
ezdxf's low-level tag loader (its high-level loader drops 3DLINE) and compared
entity by entity. A difference is reported with the drawing, the section, the
entity (type, input position, handle) and the group that differs.

Usage:
  check_translation.py TRANSLATE CREATE [DEL] [--v26] [--no-del]

Exit status: 0 when everything matches, 1 when a difference was found,
2 when the files cannot be read, 77 when ezdxf is not installed.
"""

import io
import os
import re
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import later_model  # noqa: E402

try:
    from ezdxf.lldxf.tagger import ascii_tags_loader
    from ezdxf.lldxf.const import DXFStructureError
except ImportError:  # pragma: no cover - depends on the machine
    ascii_tags_loader = None
    DXFStructureError = Exception

SKIP = 77

SECTION_NAMES = ["HEADER", "TABLES", "BLOCKS", "ENTITIES"]
HEADER_VARIABLES = [
    "$DIMBLK1", "$DIMBLK2", "$DIMSAH", "$DIMSOXD", "$DIMTIX", "$DIMTOFL",
    "$DIMTVP", "$FLATLAND", "$HANDLING", "$HANDSEED", "$MIRRTEXT",
    "$SPLINETYPE", "$SURFTAB1", "$SURFTAB2", "$SURFTYPE", "$SURFU", "$SURFV",
    "$UCSNAME", "$UCSORG", "$UCSXDIR", "$UCSYDIR", "$USRTIMER", "$WORLDVIEW",
    "$SPLFRAME", "$SPLINESEGS", "$ATTDIA", "$ATTREQ",
]
REMOVED_TABLES = ["VPORT", "UCS", "VIEW", "DWGMGR"]
ENTITY_NAMES = [
    "LINE", "POINT", "CIRCLE", "ARC", "TRACE", "SOLID", "TEXT", "SHAPE",
    "BLOCK", "ENDBLK", "INSERT", "ATTDEF", "ATTRIB", "POLYLINE", "VERTEX",
    "SEQEND", "3DLINE", "3DFACE", "DIMENSION", "ENDSEC",
]
LINE, POINT, BLOCK, ENDBLK, POLYLINE, VERTEX, SEQEND = 0, 1, 8, 9, 13, 14, 15
LINE3D, FACE3D, DIMENSION, ENDSEC = 16, 17, 18, 19

HANDLE_CODES = {5}
HANDLE_Z_CODES = {5, 31, 32, 33}
FACE_DROP_CODES = {5, 70}
DIMENSION_DROP_CODES = {5, 30, 31, 32, 33, 34, 35, 36}
POLYLINE_DROP_CODES = {5, 10, 20, 30, 75}
Z_TO_ELEVATION = {30: 38}

# Dispatcher rows of the entity types that the group filter alone translates:
# index -> (drop codes, renumbering).
FILTER_ROWS = {POINT: (HANDLE_CODES, Z_TO_ELEVATION)}
for _i in (2, 3, 4, 5, 6, 7, BLOCK, 10, 11, 12, VERTEX, SEQEND):
    FILTER_ROWS[_i] = (HANDLE_Z_CODES, Z_TO_ELEVATION)
FILTER_ROWS[LINE3D] = (HANDLE_CODES, {})
FILTER_ROWS[FACE3D] = (FACE_DROP_CODES, {})
FILTER_ROWS[DIMENSION] = (DIMENSION_DROP_CODES, {})

# The name the model gives a unit that the entity conversions may rebuild.
CONVERTED = "<converted>"

MESH_STORE_SIZE = 1024
MESH_LIMIT_MESSAGE = "The total number of VERTICES within entity exceeds 1024."
EOF_MESSAGE = "UNEXPECTED END OF FILE"
BINARY_MESSAGE = "INVALID BINARY FORMAT"
BINARY_SENTINEL = b"AutoCAD Binary DXF"
# Codes that later releases use for numbers, which Release 10 binary DXF
# does not have and the reader takes for strings.
LATER_NUMBER_CODES = set(range(140, 150)) | set(range(170, 180))

# What a group code means, for the messages.
CODE_MEANING = {
    5: "handle", 6: "linetype", 8: "layer", 38: "elevation", 39: "thickness",
    62: "colour", 70: "flags", 10: "X", 20: "Y", 30: "Z", 11: "X2", 21: "Y2",
    31: "Z2", 12: "X3", 22: "Y3", 32: "Z3", 13: "X4", 23: "Y4", 33: "Z4",
    40: "radius/height", 2: "name", 1: "text",
}


def is_real_code(code):
    return 10 <= code <= 59 or 210 <= code <= 239


def is_int_code(code):
    return 60 <= code <= 79


_CONTROL = re.compile(r"[\x00-\x08\x0a-\x1f]")
_NUMBER = re.compile(r"^\s*[-+]?(\d+\.?\d*|\.\d+)([eE][-+]?\d+)?\s*$")


def out_of_step(code, value):
    """True for a binary string value that is really the bytes of a number.

    Binary files of later releases hold reals and integers under codes that
    the Release 10 layout reads as strings (140 to 149, 170 to 179): their
    bytes then come out as control characters or as no text at all, and
    from there on the groups are out of step.
    """
    if _CONTROL.search(value):
        return True
    return code in LATER_NUMBER_CODES and not _NUMBER.match(value)


def find_name(count, line, table):
    """Index of the first of `count` entries that `line` begins with, or -1."""
    for index, entry in enumerate(table[:count]):
        if line.startswith(entry):
            return index
    return -1


_REAL_PREFIX = re.compile(r"\s*([-+]?(\d+\.?\d*|\.\d+)([eE][-+]?\d+)?)")
_INT_PREFIX = re.compile(r"\s*([-+]?\d+)")


def scan_real(text, previous):
    """Parses the real at the start of `text` as "%lf" does; `previous` if none."""
    match = _REAL_PREFIX.match(text)
    return float(match.group(1)) if match else previous


def scan_int(text, previous):
    """Parses the integer at the start of `text` as "%d" does, kept to 16 bits."""
    match = _INT_PREFIX.match(text)
    if not match:
        return previous
    value = int(match.group(1)) & 0xFFFF
    return value - 0x10000 if value >= 0x8000 else value


def format_real(value):
    """The text that the translator writes for a real it formats itself."""
    return "%.4f" % value


class Fatal(Exception):
    """The translation is expected to stop with this message."""


class Unmodelled(Exception):
    """Input for which the translation rules leave the result open."""


class Item:
    """One expected group of an output file.

    mode: "copy" (value copied from the input, compared as text), "real"
    (a real the translator formats itself), "any" (value not fixed).
    """

    __slots__ = ("code", "value", "mode", "where")

    def __init__(self, code, value, mode="copy", where=None):
        self.code, self.value, self.mode, self.where = code, value, mode, where


# ---------------------------------------------------------------------------
# Reading the TRANSLATE file


def read_translate_tags(path):
    """Returns (tags, binary) with tags as (code, value text) pairs.

    ASCII input is read as text (a Ctrl-Z ends it); binary input is read by
    the layout the translator knows: a 22-byte sentinel, 1-byte group codes,
    doubles and 16-bit integers by group code, NUL-terminated strings. Binary
    values are given in the text form the translator makes of them: reals
    with 4 decimals, integers in "%d". A file that ends inside a group yields
    the groups before it and then None.

    A drawing of a later release, ASCII or binary, is given as its Release
    10 form (later_model.release10_form), read as ASCII: its groups, the
    groups taken out (later_model.Diverted) and the units the entity
    conversions may rebuild (later_model.Converted).
    """
    with open(path, "rb") as source:
        data = source.read()
    words = data.split(None, 3)[:3]
    joined = b" ".join(words)
    if joined[:18] == BINARY_SENTINEL:
        layout = later_model.binary_layout(data)
        if layout is not None:
            later_tags = list(later_model.binary_tags(data, layout))
            if later_model.is_later_binary([t for t in later_tags if t is not None], layout):
                return later_model.release10_form(later_tags), False
        return list(_binary_tags(data)), True
    text = data.split(b"\x1a", 1)[0].decode("latin-1")
    stream = io.StringIO(text, newline=None)
    tags = []
    try:
        for tag in ascii_tags_loader(stream, skip_comments=False):
            tags.append((tag.code, tag.value))
    except DXFStructureError as error:
        raise Unmodelled("not a group-coded file (%s)" % error)
    if not tags or tags[-1] != (0, "EOF") and not tags[-1][1].startswith("EOF"):
        tags.append(None)
    if later_model.is_later_ascii(data):
        return later_model.release10_form(tags), False
    return tags, False


def read_translate_tags_as_read(path):
    """The groups of an ASCII drawing as its file holds them."""
    with open(path, "rb") as source:
        text = source.read().split(b"\x1a", 1)[0].decode("latin-1")
    return [(t.code, t.value) for t in ascii_tags_loader(io.StringIO(text, newline=None),
                                                         skip_comments=False)]


def is_later_drawing(path):
    """True for a drawing that the later-release front end reads."""
    with open(path, "rb") as source:
        data = source.read()
    if b" ".join(data.split(None, 3)[:3])[:18] == BINARY_SENTINEL:
        layout = later_model.binary_layout(data)
        if layout is None:
            return False
        tags = [t for t in later_model.binary_tags(data, layout) if t is not None]
        return later_model.is_later_binary(tags, layout)
    return later_model.is_later_ascii(data)


def _binary_tags(data):
    pos = 22
    end = len(data)
    while True:
        if pos >= end:
            yield None
            return
        code = data[pos]
        pos += 1
        if is_real_code(code):
            if pos + 8 > end:
                yield None
                return
            value = format_real(struct.unpack_from("<d", data, pos)[0])
            pos += 8
        elif is_int_code(code):
            if pos + 2 > end:
                yield None
                return
            value = "%d" % struct.unpack_from("<h", data, pos)[0]
            pos += 2
        else:
            nul = data.find(b"\0", pos, pos + 256)
            if nul < 0:
                if end - pos < 256:
                    yield None
                    return
                raw, pos = data[pos:pos + 256], pos + 256
            else:
                raw, pos = data[pos:nul], nul + 1
            value = raw[:254].decode("latin-1")
        yield (code, value)
        if code == 0 and value.startswith("EOF"):
            return


# ---------------------------------------------------------------------------
# The expected translation


class Model:
    """Works out the expected CREATE and .del groups of one translation."""

    def __init__(self, tags, binary, v26=False, name="drawing"):
        self.tags, self.binary, self.v26, self.name = tags, binary, v26, name
        self.pos = 0
        self.create = []
        self.dele = []
        self.notes = []
        self.mesh_store = [(0.0, 0.0, 0.0)] * MESH_STORE_SIZE
        self.section = None
        # Entities expected in the CREATE file per scope, for the counts.
        self.counts = {}
        # Some units are the entity conversions' to rebuild: the counts are
        # then not known here.
        self.wildcards = False

    # Reading --------------------------------------------------------------

    def pass_diverted(self):
        """Groups taken out by the later-release walk reach the .del file
        where the reader meets them."""
        while self.pos < len(self.tags) and isinstance(self.tags[self.pos], later_model.Diverted):
            tag = self.tags[self.pos]
            self.dele.append(Item(tag.code, tag.value, where="taken out of the later drawing"))
            self.pos += 1

    def next(self):
        self.pass_diverted()
        if self.pos >= len(self.tags) or self.tags[self.pos] is None:
            raise Fatal(EOF_MESSAGE)
        tag = self.tags[self.pos]
        self.pos += 1
        if isinstance(tag, later_model.Converted):
            return (0, CONVERTED)
        if self.binary and out_of_step(*tag):
            raise Unmodelled("binary group %d (group #%d) is not laid out as Release 10 "
                             "binary DXF lays out that code" % (tag[0], self.pos))
        return tag

    def peek(self):
        self.pass_diverted()
        if self.pos >= len(self.tags) or self.tags[self.pos] is None:
            raise Fatal(EOF_MESSAGE)
        if isinstance(self.tags[self.pos], later_model.Converted):
            return (0, CONVERTED)
        return self.tags[self.pos]

    def read_groups(self):
        """The groups of the current entity, up to the next group 0."""
        groups = []
        while self.peek()[0] != 0:
            groups.append(self.next())
        return groups

    def stray(self, tag, where):
        if self.binary:
            raise Fatal(BINARY_MESSAGE)
        self.dele.append(Item(tag[0], tag[1], where=where))

    # Output ---------------------------------------------------------------

    def emit(self, items, where, to_create=True):
        if not items:
            return
        items[0].where = where
        (self.create if to_create else self.dele).extend(items)

    def count(self, name):
        scope = "blocks" if self.section == "BLOCKS" else "entities"
        self.counts[(scope, name)] = self.counts.get((scope, name), 0) + 1

    # The run --------------------------------------------------------------

    def run(self):
        remark = "Release %s %%s DXF file generated by TRAVO v1.1" % ("2.6" if self.v26 else "9")
        self.create.append(Item(999, remark % "compatible", where="remark"))
        self.dele.append(Item(999, remark % "Non-compatible", where="remark"))
        while True:
            tag = self.next()
            while tag[0] != 0:
                self.stray(tag, "stray group before a section")
                tag = self.next()
            if tag[1].startswith("EOF"):
                self.create.append(Item(0, tag[1], where="EOF"))
                self.dele.append(Item(0, "EOF", where="EOF"))
                return
            if not tag[1].startswith("SECTION"):
                if self.binary:
                    raise Fatal(BINARY_MESSAGE)
                raise Unmodelled("group 0 %r where a SECTION was expected" % tag[1])
            start = tag
            tag = self.next()
            while tag[0] != 2:
                self.stray(tag, "stray group before a section name")
                tag = self.next()
            name = tag[1]
            index = find_name(4, name, SECTION_NAMES)
            if index < 0:
                self.skip_unknown_section(start, tag)
                continue
            self.section = SECTION_NAMES[index]
            where = "%s section" % self.section
            self.create.append(Item(0, start[1], where=where))
            self.create.append(Item(2, name))
            self.dele.append(Item(0, "SECTION", where=where))
            self.dele.append(Item(2, name))
            [self.header, self.tables, self.blocks, self.entities][index]()
            self.dele.append(Item(0, "ENDSEC", where="end of " + where))

    def skip_unknown_section(self, start, name_tag):
        """A section of another name goes whole, in its own frame, to the .del file."""
        items = [Item(*start), Item(*name_tag)]
        while True:
            tag = self.next()
            items.append(Item(*tag))
            if tag[0] == 0 and tag[1].startswith("ENDSEC"):
                break
        self.emit(items, "section %s (not one of the four)" % name_tag[1].strip(),
                  to_create=False)

    # HEADER ---------------------------------------------------------------

    def header(self):
        count = 27 if self.v26 else 23
        view_dir = False
        pending = None
        while True:
            tag = pending or self.next()
            pending = None
            code, value = tag
            if 30 <= code <= 37 and not view_dir:
                continue
            if code == 9:
                view_dir = value.startswith("$VIEWDIR")
                where = "HEADER variable %s" % value.strip()
                if find_name(count, value, HEADER_VARIABLES) >= 0:
                    # Written group by group as read, so that groups taken
                    # out of a later drawing fall between them in order.
                    self.dele.append(Item(9, value, where=where))
                    while True:
                        tag = self.next()
                        if tag[0] in (9, 0):
                            pending = tag
                            break
                        self.dele.append(Item(*tag))
                else:
                    self.emit([Item(9, value)], where)
                continue
            self.create.append(Item(code, value, where="HEADER group %d" % code))
            if code == 0 and value.startswith("ENDSEC"):
                return
            if value.startswith("ENDSEC"):
                raise Unmodelled("HEADER value beginning with ENDSEC")

    # TABLES ---------------------------------------------------------------

    def tables(self):
        while True:
            tag = self.next()
            code, value = tag
            if code == 0 and value.startswith("ENDSEC"):
                self.create.append(Item(0, value, where="end of TABLES section"))
                return
            if code == 0 and value.startswith("TABLE"):
                name_tag = self.next()
                where = "TABLES table %s" % name_tag[1].strip()
                items = [Item(*tag), Item(*name_tag)]
                if find_name(4, name_tag[1], REMOVED_TABLES) >= 0:
                    # Written group by group as read (see header).
                    self.emit(items, where, to_create=False)
                    while True:
                        tag = self.next()
                        self.dele.append(Item(*tag))
                        if tag[0] == 0 and tag[1].startswith("ENDTAB"):
                            break
                else:
                    self.emit(items, where)
                continue
            where = None
            if code == 0:
                where = "TABLES entry %s" % value.strip()
            self.create.append(Item(code, value, where=where))

    # BLOCKS ---------------------------------------------------------------

    def blocks(self):
        tag = self.next()
        while True:
            while tag[0] != 0:
                self.stray(tag, "stray group in BLOCKS")
                tag = self.next()
            if tag[1].startswith("BLOCK"):
                groups = self.read_groups()
                block_name = next((v for c, v in groups if c == 2), "?").strip()
                where = "BLOCKS block %s" % block_name
                self.emit(self.filtered(tag[1], groups, HANDLE_CODES, Z_TO_ELEVATION), where)
                end = self.dispatch(in_block=True, where=where)
                groups = self.read_groups()
                self.emit(self.filtered(end[1], groups, HANDLE_CODES, Z_TO_ELEVATION),
                          "end of " + where)
                tag = self.next()
                continue
            if tag[1].startswith("ENDSEC"):
                self.create.append(Item(0, tag[1], where="end of BLOCKS section"))
                return
            # A group 0 between blocks that opens no block: kept whole in
            # the .del file.
            items = [Item(*tag)] + [Item(*g) for g in self.read_groups()]
            self.emit(items, "BLOCKS: %s between blocks" % tag[1].strip(), to_create=False)
            tag = self.next()

    # ENTITIES -------------------------------------------------------------

    def entities(self):
        self.dispatch(in_block=False, where="ENTITIES")

    def dispatch(self, in_block, where):
        """Translates entities up to ENDSEC (or ENDBLK in a block); returns that group."""
        rejected_polyline = False
        number = 0
        while True:
            tag = self.next()
            while tag[0] != 0:
                self.stray(tag, "stray group in " + where)
                tag = self.next()
            name = tag[1]
            if name == CONVERTED:
                # Any entities, in either file, or none.
                self.wildcards = True
                self.create.append(Item(0, CONVERTED, mode="wild", where=where + " (converted)"))
                self.dele.append(Item(0, CONVERTED, mode="wild", where=where + " (converted)"))
                continue
            index = find_name(20, name, ENTITY_NAMES)
            if index == ENDSEC:
                if in_block:
                    raise Unmodelled("ENDSEC inside a block body")
                self.create.append(Item(0, name, where="end of ENTITIES section"))
                return tag
            if index == ENDBLK and in_block:
                return tag
            number += 1
            groups = self.read_groups()
            handle = next((v for c, v in groups if c == 5), None)
            label = "%s #%d %s%s" % (where, number, name.strip(),
                                     " (handle %s)" % handle.strip() if handle else "")
            as_read = [Item(0, name)] + [Item(c, v) for c, v in groups]
            if index == ENDBLK:
                # Outside a block: kept whole in the .del file.
                self.emit(as_read, label, to_create=False)
                continue
            if index == LINE:
                self.emit(self.line(name, groups), label)
                continue
            if index == POLYLINE:
                result = self.polyline(name, groups, label)
                if result == 0:
                    rejected_polyline = True
                continue
            if index < 0 or (index in (VERTEX, SEQEND) and rejected_polyline):
                self.emit(as_read, label, to_create=False)
                if index == SEQEND:
                    rejected_polyline = False
                continue
            drop, renumber = FILTER_ROWS[index]
            self.emit(self.filtered(name, groups, drop, renumber), label)
            if index == SEQEND:
                rejected_polyline = False

    def filtered(self, name, groups, drop, renumber):
        """The compatible text of an entity passed through the group filter."""
        self.count(ENTITY_NAMES[find_name(20, name, ENTITY_NAMES)])
        items = [Item(0, name)]
        for code, value in groups:
            if 210 <= code <= 239 or code in drop:
                continue
            items.append(Item(renumber.get(code, code), value))
        return items

    def line(self, name, groups):
        point = {10: 2.0, 20: 2.0, 30: 2.0, 11: 2.0, 21: 2.0, 31: 2.0}
        thickness = None
        layer = "0"
        leftover = []
        for code, value in groups:
            if code == 8:
                layer = value
            elif code in point:
                point[code] = scan_real(value, point[code])
            elif code == 39:
                thickness = scan_real(value, 0.0 if thickness is None else thickness)
            elif 210 <= code <= 239 or code in HANDLE_Z_CODES:
                continue
            else:
                leftover.append(Item(code, value))
        flat = point[30] == point[31]
        self.count("LINE" if flat else "3DLINE")
        items = [Item(0, "LINE" if flat else "3DLINE"), Item(8, layer)]
        if flat and thickness is not None:
            items.append(Item(39, format_real(thickness), "real"))
        if flat and point[30] != 0.0:
            items.append(Item(38, format_real(point[30]), "real"))
        codes = (10, 20) if flat else (10, 20, 30)
        items += [Item(c, format_real(point[c]), "real") for c in codes]
        items += [Item(c + 1, format_real(point[c + 1]), "real") for c in codes]
        return items + leftover

    def polyline(self, name, groups, label):
        linetype = colour = None
        layer = "0"
        flags = m_count = n_count = m_density = n_density = 0
        reduce = False
        header = [Item(0, name)]
        for code, value in groups:
            if code == 6:
                linetype = value
            elif code == 8:
                layer = value
            elif code == 62:
                colour = value
            elif code == 70:
                flags = scan_int(value, flags)
                if self.v26 and 4 <= flags <= 7:
                    reduce = True
                    flags -= 4
                    value = "%d" % flags
            elif code == 71:
                m_count = scan_int(value, m_count)
            elif code == 72:
                n_count = scan_int(value, n_count)
            elif code == 73:
                m_density = scan_int(value, m_density)
            elif code == 74:
                n_density = scan_int(value, n_density)
            if 210 <= code <= 239 or code in POLYLINE_DROP_CODES:
                continue
            header.append(Item(code, value))
        spline_fit = bool(flags & 4)
        if reduce:
            self.count("POLYLINE")
            self.emit(header, label)
            self.reduce_spline(label)
            return 2
        if 8 <= flags <= 15:
            self.polyline_to_3dlines(flags, spline_fit, layer, label)
            return 2
        if flags >= 16:
            m, n = (m_density, n_density) if spline_fit else (m_count, n_count)
            self.mesh_to_3dfaces(flags, spline_fit, m, n, layer, linetype, colour, label)
            return 2
        self.count("POLYLINE")
        self.emit(header, label)
        return 1

    def polyline_entities(self, label):
        """Yields (index, name, groups) of the entities up to the SEQEND, included."""
        while True:
            tag = self.next()
            if tag[0] != 0:
                raise Unmodelled("stray group inside the polyline " + label)
            groups = self.read_groups()
            index = find_name(20, tag[1], ENTITY_NAMES)
            if index not in (VERTEX, SEQEND):
                raise Unmodelled("%s inside the polyline %s" % (tag[1].strip(), label))
            yield index, tag[1], groups
            if index == SEQEND:
                return

    @staticmethod
    def vertex(groups):
        x = y = z = 0.0
        flags = 0
        for code, value in groups:
            if code == 10:
                x = scan_real(value, x)
            elif code == 20:
                y = scan_real(value, y)
            elif code == 30:
                z = scan_real(value, z)
            elif code == 70:
                flags = scan_int(value, flags)
        return flags, (x, y, z)

    def polyline_to_3dlines(self, flags, spline_fit, layer, label):
        points = []
        for index, _, groups in self.polyline_entities(label):
            if index == VERTEX:
                vertex_flags, point = self.vertex(groups)
                if not (spline_fit and vertex_flags & 16):
                    points.append(point)
        segments = list(zip(points, points[1:]))
        # Closed without vertices: no 3DLINE at all.
        if flags & 1 and points:
            segments.append((points[-1], points[0]))
        for number, (a, b) in enumerate(segments, 1):
            self.count("3DLINE")
            items = [Item(0, "3DLINE"), Item(8, layer)]
            items += [Item(c, format_real(v), "real") for c, v in zip((10, 20, 30), a)]
            items += [Item(c, format_real(v), "real") for c, v in zip((11, 21, 31), b)]
            self.emit(items, "%s -> 3DLINE %d of %d" % (label, number, len(segments)))

    def mesh_to_3dfaces(self, flags, spline_fit, m, n, layer, linetype, colour, label):
        retained = 0
        for index, _, groups in self.polyline_entities(label):
            if index == VERTEX:
                vertex_flags, point = self.vertex(groups)
                if spline_fit and vertex_flags & 16:
                    continue
                if retained == MESH_STORE_SIZE:
                    raise Fatal(MESH_LIMIT_MESSAGE)
                self.mesh_store[retained] = point
                retained += 1
        faces = [(a * n + b, a * n + b + 1, (a + 1) * n + b + 1, (a + 1) * n + b)
                 for a in range(m - 1) for b in range(n - 1)]
        if flags & 1:
            faces += [(b, b + 1, (m - 1) * n + b + 1, (m - 1) * n + b) for b in range(n - 1)]
        if flags & 32:
            faces += [(a * n, (a + 1) * n, (a + 1) * n + n - 1, a * n + n - 1)
                      for a in range(m - 1)]
        if flags & 1 and flags & 32:
            faces.append((0, n - 1, m * n - 1, (m - 1) * n))
        # Faces with a corner that this mesh did not supply are left out.
        complete = [f for f in faces if all(0 <= k < retained for k in f)]
        if len(complete) < len(faces):
            self.notes.append("%s: %d x %d mesh with %d vertices: %d of its %d faces name"
                              " corners past them and are left out"
                              % (label, m, n, retained, len(faces) - len(complete), len(faces)))
        faces = complete
        for number, corners in enumerate(faces, 1):
            self.count("3DFACE")
            items = [Item(0, "3DFACE"), Item(8, layer)]
            if linetype is not None:
                items.append(Item(6, linetype))
            if colour is not None:
                items.append(Item(62, colour))
            for slot, k in enumerate(corners):
                codes = (10 + slot, 20 + slot, 30 + slot)
                items += [Item(c, format_real(v), "real")
                          for c, v in zip(codes, self.mesh_store[k])]
            self.emit(items, "%s -> 3DFACE %d of %d, corners %s"
                      % (label, number, len(faces), ", ".join(map(str, corners))))

    def reduce_spline(self, label):
        number = 0
        for index, name, groups in self.polyline_entities(label):
            if index == VERTEX:
                number += 1
                flags = 0
                items = [Item(0, name)]
                for code, value in groups:
                    if code == 70:
                        flags = scan_int(value, flags)
                    items.append(Item(38 if code == 30 else code, value))
                if flags & 16:
                    self.count("VERTEX")
                    self.emit(items, "%s -> frame VERTEX #%d" % (label, number))
            else:
                self.emit(self.filtered(name, groups, HANDLE_Z_CODES, Z_TO_ELEVATION),
                          "%s -> SEQEND" % label)


# ---------------------------------------------------------------------------
# Comparing


def load_output(path):
    """Reads an output file with ezdxf's tag loader: a list of (code, value)."""
    with open(path, "rb") as source:
        text = source.read().decode("latin-1")
    tags = []
    for tag in ascii_tags_loader(io.StringIO(text, newline=None), skip_comments=False):
        tags.append((tag.code, tag.value))
    return tags


def chunks(seq, code_of):
    """Splits a sequence at every group 0."""
    out = [[]]
    for entry in seq:
        if code_of(entry) == 0 and out[-1]:
            out.append([])
        out[-1].append(entry)
    return [c for c in out if c]


_FOUR_DECIMALS = re.compile(r"^-?\d+\.\d{4}$")


def value_matches(item, actual):
    if item.mode == "any":
        return True
    if item.mode == "real":
        if actual == item.value:
            return True
        if not _FOUR_DECIMALS.match(actual.strip()):
            return False
        return abs(float(actual) - float(item.value)) <= 1.0001e-4 + 1e-12 * abs(float(item.value))
    return actual == item.value


def describe(code):
    meaning = CODE_MEANING.get(code)
    return "group %d (%s)" % (code, meaning) if meaning else "group %d" % code


def compare(expected, actual, file_label, drawing, limit=25):
    """Compares expected items with actual tags; returns a list of messages."""
    problems = []
    exp_chunks = chunks(expected, lambda i: i.code)
    act_chunks = chunks(actual, lambda t: t[0])
    a = 0
    for number, chunk in enumerate(exp_chunks):
        if len(problems) >= limit:
            problems.append("%s: %s: further differences not shown" % (drawing, file_label))
            break
        if chunk[0].mode == "wild":
            a = skip_converted(exp_chunks, number, act_chunks, a)
            continue
        where = chunk[0].where or "?"
        if a >= len(act_chunks):
            problems.append("%s: %s: %s: missing (the file ends before it; expected %s %r)"
                            % (drawing, file_label, where, describe(chunk[0].code), chunk[0].value))
            return problems
        got = act_chunks[a]
        a += 1
        head = chunk[0]
        if head.code == 0 and (got[0][0] != 0 or head.mode != "any" and got[0][1] != head.value):
            problems.append("%s: %s: %s: expected %r, got %s; the rest of the file is out of step"
                            % (drawing, file_label, where, head.value,
                               " ".join("%d=%r" % t for t in got[:6])))
            return problems
        for i, item in enumerate(chunk):
            if i >= len(got):
                problems.append("%s: %s: %s: %s %r missing (the entity has only %d groups)"
                                % (drawing, file_label, where, describe(item.code),
                                   item.value, len(got)))
                break
            code, value = got[i]
            if code != item.code:
                problems.append("%s: %s: %s: group %d of the entity: expected %s %r, got %s %r"
                                % (drawing, file_label, where, i + 1, describe(item.code),
                                   item.value, describe(code), value))
                break
            if not value_matches(item, value):
                problems.append("%s: %s: %s: %s expected %r, got %r"
                                % (drawing, file_label, where, describe(code), item.value, value))
                break
        else:
            if len(got) > len(chunk):
                extra = got[len(chunk)]
                problems.append("%s: %s: %s: unexpected extra %s %r"
                                % (drawing, file_label, where, describe(extra[0]), extra[1]))
    if len(problems) < limit and a < len(act_chunks):
        problems.append("%s: %s: unexpected groups after the expected end: %s"
                        % (drawing, file_label, " ".join("%d=%r" % t for t in act_chunks[a][:4])))
    return problems


def chunk_matches(chunk, got):
    return len(chunk) == len(got) and all(
        item.code == code and value_matches(item, value) for item, (code, value) in zip(chunk, got))


def skip_converted(exp_chunks, number, act_chunks, a, run=8):
    """Where the actual chunks go on after the entities that the conversions
    made of a unit (expected chunk `number`): at the first chunk from `a` on
    where the expected chunks that follow, up to `run` of them and up to the
    next converted one, stand exactly."""
    following = []
    for chunk in exp_chunks[number + 1:]:
        if chunk[0].mode == "wild":
            if following:
                break
            continue
        following.append(chunk)
        if len(following) == run:
            break
    if not following:
        return len(act_chunks)
    for b in range(a, len(act_chunks) - len(following) + 1):
        if all(chunk_matches(c, act_chunks[b + k]) for k, c in enumerate(following)):
            return b
    return a


def later_drawing_rules(tags, drawing):
    """What the CREATE file of a later drawing holds: the four sections, the
    tables LTYPE, LAYER, STYLE and VIEW, entities of the types Release 9
    has, no group code of a later release, a $ACADVER of Release 10 or
    earlier."""
    problems = []
    section = None
    for i, (code, value) in enumerate(tags):
        where = "%s: CREATE: group #%d" % (drawing, i + 1)
        if not later_model.is_release10_code(code):
            problems.append("%s: %s %r of a later release" % (where, describe(code), value))
        if code == 2 and i and tags[i - 1] == (0, "SECTION"):
            section = value
            if value not in SECTION_NAMES:
                problems.append("%s: section %s" % (where, value))
        elif code == 2 and i and tags[i - 1] == (0, "TABLE") and \
                value not in ("LTYPE", "LAYER", "STYLE", "VIEW"):
            problems.append("%s: table %s" % (where, value))
        elif code == 0 and section in ("BLOCKS", "ENTITIES") and value not in \
                later_model.RELEASE9_ENTITIES | {"BLOCK", "ENDBLK", "ENDSEC"}:
            problems.append("%s: %s entity %s" % (where, section, value))
        elif code == 1 and i and tags[i - 1] == (9, "$ACADVER") and \
                not 0 < later_model.acadver_release(value) <= 1006:
            problems.append("%s: $ACADVER %s" % (where, value))
        if code == 0 and value == "ENDSEC":
            section = None
    return problems


def forbidden_groups(tags, drawing, v26=False):
    """Handles and extrusion groups in the entities of a CREATE file.

    Under Release 2.6 the frame vertices of a reduced spline-fit polyline
    keep all their groups, so VERTEX entities are not looked at then.
    """
    problems = []
    section = None
    entity = None
    number = 0
    for i, (code, value) in enumerate(tags):
        if code == 0:
            entity = value
            number += 1
            if value.startswith("ENDSEC"):
                section = None
        if code == 2 and i and tags[i - 1][0] == 0 and tags[i - 1][1].startswith("SECTION"):
            section = value
            number = 0
        if section not in ("ENTITIES", "BLOCKS") or code == 0:
            continue
        if v26 and entity.startswith("VERTEX"):
            continue
        if code == 5 or 210 <= code <= 239:
            problems.append("%s: CREATE: %s entity #%d %s carries %s %r"
                            % (drawing, section, number, entity, describe(code), value))
        if entity == "3DFACE" and code == 70:
            problems.append("%s: CREATE: %s entity #%d 3DFACE carries edge flags 70 %r"
                            % (drawing, section, number, value))
    return problems


def check(translate, create, dele=None, v26=False, drawing=None):
    """Checks one completed translation; returns (problems, notes, model)."""
    drawing = drawing or translate
    tags, binary = read_translate_tags(translate)
    model = Model(tags, binary, v26=v26, name=drawing)
    model.run()
    problems = []
    create_tags = load_output(create)
    problems += compare(model.create, create_tags, "CREATE", drawing)
    problems += forbidden_groups(create_tags, drawing, v26)
    if is_later_drawing(translate):
        problems += later_drawing_rules(create_tags, drawing)
    if dele is not None:
        problems += compare(model.dele, load_output(dele), ".del", drawing)
    return problems, model.notes, model


def expected_outcome(translate, v26=False):
    """("complete", model) or ("fatal", message) or ("open", reason)."""
    try:
        tags, binary = read_translate_tags(translate)
        model = Model(tags, binary, v26=v26)
        model.run()
    except Fatal as stop:
        return "fatal", str(stop)
    except Unmodelled as reason:
        return "open", str(reason)
    return "complete", model


def main(argv):
    if ascii_tags_loader is None:
        print("SKIP: ezdxf is not installed (Debian package python3-ezdxf)")
        return SKIP
    args = [a for a in argv if not a.startswith("--")]
    if len(args) not in (2, 3):
        print(__doc__)
        return 2
    v26 = "--v26" in argv
    dele = None if "--no-del" in argv or len(args) == 2 else args[2]
    try:
        problems, notes, _ = check(args[0], args[1], dele, v26=v26)
    except Fatal as stop:
        print("%s: the translation is expected to stop with %r" % (args[0], str(stop)))
        return 1
    except Unmodelled as reason:
        print("%s: not checked: %s" % (args[0], reason))
        return 0
    for note in notes:
        print("note: " + note)
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
