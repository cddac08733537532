#!/usr/bin/python3
"""The Release 10 drawing that a drawing of a later release holds, worked out
from its groups by the rules of the later-release front end.

A drawing is of a later release when its $ACADVER is AC1009 or later, or,
without $ACADVER, when a group 100 stands in its first 256 KiB (binary
drawings with 2-byte group codes are later ones whatever they say). Its
groups become, unit by unit (header variable, table entry, entity):

- the four sections walked; every other section passed on unchanged (the
  translation then moves it whole to the .del file);
- header variables of Release 10 (and the view, snap and grid variables of
  Release 9) cleaned, every other one taken out whole; $ACADVER as AC1006;
- the tables LTYPE, LAYER, STYLE, VIEW, UCS, VPORT and DWGMGR cleaned (less
  the ByBlock and ByLayer linetypes), every other table taken out whole;
- *Model_Space and *Paper_Space blocks taken out whole;
- entities of the types Release 9 has cleaned, names mapped, texts in
  Windows-1252; paper-space and invisible ones taken out with their vertices
  or attributes; every other type taken out whole.

Cleaning keeps the codes 0 to 79, 210 to 239 and 999, and drops the groups
between 102 "{..." and 102 "}". Names become names that Release 9 holds
(capitals, digits, $ - _, at most 31 characters; the same name for each
spelling that differs only in case; a suffix "_1", "_2" ... where two names
would clash; anonymous blocks "*U" with a number) and each renaming is
listed as a 999 comment taken out where it was first made.

Units that the entity conversions may rebuild (polyface meshes, 2D entities
of another extrusion than (0,0,1), LWPOLYLINE, MTEXT, HATCH, texts with a
vertical alignment, the curves, leaders, multilines, meshes, tables and
later dimensions of PICTURE_ENTITIES and the DIMENSION kinds that Release 9
lacks) are given as Converted: their outcome is not worked out here.
"""

import codecs
import struct

SENTINEL = b"AutoCAD Binary DXF\r\n\x1a\x00"
PEEK_BYTES = 256 * 1024
FIRST_LATER_RELEASE = 1009
FIRST_UTF8_RELEASE = 1021
MAX_NAME = 31
MAX_TEXT = 254

RELEASE10_VARIABLES = set("""
$ACADVER $ANGBASE $ANGDIR $ATTDIA $ATTMODE $ATTREQ $AUNITS $AUPREC $AXISMODE
$AXISUNIT $BLIPMODE $CECOLOR $CELTYPE $CHAMFERA $CHAMFERB $CLAYER $COORDS
$DIMALT $DIMALTD $DIMALTF $DIMAPOST $DIMASO $DIMASZ $DIMBLK $DIMBLK1 $DIMBLK2
$DIMCEN $DIMDLE $DIMDLI $DIMEXE $DIMEXO $DIMLFAC $DIMLIM $DIMPOST $DIMRND
$DIMSAH $DIMSCALE $DIMSE1 $DIMSE2 $DIMSHO $DIMSOXD $DIMTAD $DIMTIH $DIMTIX
$DIMTM $DIMTOFL $DIMTOH $DIMTOL $DIMTP $DIMTSZ $DIMTVP $DIMTXT $DIMZIN
$DRAGMODE $ELEVATION $EXTMAX $EXTMIN $FILLETRAD $FILLMODE $FLATLAND $HANDLING
$HANDSEED $INSBASE $LIMCHECK $LIMMAX $LIMMIN $LTSCALE $LUNITS $LUPREC $MENU
$MIRRTEXT $ORTHOMODE $OSMODE $PDMODE $PDSIZE $PLINEWID $QTEXTMODE $REGENMODE
$SKETCHINC $SKPOLY $SPLFRAME $SPLINESEGS $SPLINETYPE $SURFTAB1 $SURFTAB2
$SURFTYPE $SURFU $SURFV $TDCREATE $TDINDWG $TDUPDATE $TDUSRTIMER $TEXTSIZE
$TEXTSTYLE $THICKNESS $TRACEWID $UCSNAME $UCSORG $UCSXORI $UCSYORI $USERI1
$USERI2 $USERI3 $USERI4 $USERI5 $USERR1 $USERR2 $USERR3 $USERR4 $USERR5
$USRTIMER
$VIEWCTR $VIEWSIZE $SNAPMODE $SNAPUNIT $SNAPBASE $SNAPANG $SNAPSTYLE
$SNAPISOPAIR $GRIDMODE $GRIDUNIT $VIEWDIR $FASTZOOM
""".split())

LAYER, LINETYPE, TEXT_STYLE, VIEW, BLOCK = "layer", "linetype", "text style", "view", "block"
NAMED_VARIABLES = {"$CLAYER": (8, LAYER), "$CELTYPE": (6, LINETYPE), "$TEXTSTYLE": (7, TEXT_STYLE),
                   "$DIMBLK": (1, BLOCK), "$DIMBLK1": (1, BLOCK), "$DIMBLK2": (1, BLOCK)}
KEPT_TABLES = {"LTYPE", "LAYER", "STYLE", "VIEW", "UCS", "VPORT", "DWGMGR"}
RELEASE9_ENTITIES = {"LINE", "POINT", "CIRCLE", "ARC", "TRACE", "SOLID", "TEXT", "SHAPE", "INSERT",
                     "ATTDEF", "ATTRIB", "POLYLINE", "VERTEX", "SEQEND", "3DFACE", "DIMENSION",
                     "3DLINE"}
SECTION_NAMES = ["HEADER", "TABLES", "BLOCKS", "ENTITIES"]
# The entities whose points stand in the plane of their extrusion (2D
# polylines besides); LINE, POINT, 3DFACE and 3D polylines hold world
# coordinates.
OBJECT_COORDINATE_ENTITIES = {"CIRCLE", "ARC", "TEXT", "ATTDEF", "ATTRIB", "SHAPE", "INSERT",
                              "TRACE", "SOLID"}
# The ASCII spellings of the letters U+00C0 to U+017F in names.
SPELLINGS = ("A A A A A A AE C E E E E I I I I D N O O O O O - O U U U U Y TH SS "
             "A A A A A A AE C E E E E I I I I D N O O O O O - O U U U U Y TH Y "
             "A A A A A A C C C C C C C C D D D D E E E E E E E E E E G G G G "
             "G G G G H H H H I I I I I I I I I I IJ IJ J J K K K L L L L L L L "
             "L L L N N N N N N N N N O O O O O O OE OE R R R R R R S S S S S S "
             "S S T T T T T T U U U U U U U U U U U U W W Y Y Y Z Z Z Z Z Z S").split()
SIGN_CODES = {"\u00b0": "%%d", "\u00b1": "%%p", "\u2300": "%%c"}


class Diverted:
    """A group taken out: it reaches the .del file where the reader meets it."""

    __slots__ = ("code", "value")

    def __init__(self, code, value):
        self.code, self.value = code, value


class Converted:
    """A unit that the entity conversions may rebuild in any number of entities."""

    __slots__ = ("groups",)

    def __init__(self, groups):
        self.groups = groups


# ---------------------------------------------------------------------------
# Recognising the release


def acadver_release(value):
    value = value.strip(" \t")
    if len(value) < 3 or value[:2].upper() != "AC" or not value[2:].isdigit():
        return 0
    return int(value[2:])


def ascii_marks(data):
    """(has_acadver, release, has_marker) of the first bytes of an ASCII drawing."""
    text = data[:PEEK_BYTES].split(b"\x1a", 1)[0].decode("latin-1")
    lines = text.split("\n")[:-1]  # the last line counts only when a line end closes it
    lines = [line[:-1] if line.endswith("\r") else line for line in lines]
    marker = False
    version_follows = False
    for i in range(0, len(lines) - 1, 2):
        code = _leading_integer(lines[i])
        if code is None:
            break
        if version_follows:
            return True, acadver_release(lines[i + 1]), marker
        marker = marker or code == 100
        version_follows = code == 9 and lines[i + 1].strip(" \t") == "$ACADVER"
    return False, 0, marker


def _leading_integer(line):
    text = line.lstrip(" \t")
    sign = 1
    if text[:1] in "+-" and text[:1]:
        sign = -1 if text[0] == "-" else 1
        text = text[1:]
    digits = ""
    for c in text:
        if not c.isdigit() or not c.isascii():
            break
        digits += c
    return sign * int(digits) if digits else None


def is_later_ascii(data):
    has_acadver, release, marker = ascii_marks(data)
    return release >= FIRST_LATER_RELEASE if has_acadver else marker


def binary_layout(data):
    """"2-byte", "1-byte" or None for the codes of a binary drawing."""
    if data[22:24] == b"\0\0" and data[24:32] == b"SECTION\0":
        return "2-byte"
    if data[22:23] == b"\0" and data[23:31] == b"SECTION\0":
        return "1-byte"
    return None


def binary_tags(data, layout):
    """The groups of binary DXF `data` after its sentinel, as (code, text):
    strings as their bytes (latin-1), numbers as an ASCII value line holds
    them (reals in their shortest exact form), binary chunks in hex. The
    value types by code are ezdxf's; codes are 1 byte (255 announcing a
    2-byte code) or, with `layout` "2-byte", 2 bytes. A drawing that ends
    inside a group yields None last."""
    from ezdxf.lldxf import tagger
    pos, end = 22, len(data)
    sizes = [(tagger.INT16, "<h", 2), (tagger.DOUBLE, "<d", 8), (tagger.INT32, "<i", 4),
             (tagger.INT64, "<q", 8), (tagger.BYTES, "<B", 1)]
    while pos < end:
        try:
            if layout == "2-byte":
                code = struct.unpack_from("<H", data, pos)[0]
                pos += 2
            else:
                code = data[pos]
                pos += 1
                if code == 255:
                    code = struct.unpack_from("<H", data, pos)[0]
                    pos += 2
            if code in tagger.BINARY_DATA:
                length = data[pos]
                chunk = data[pos + 1:pos + 1 + length]
                if len(chunk) < length:
                    break
                value = chunk.hex().upper()
                pos += 1 + length
            else:
                for codes, form, size in sizes:
                    if code in codes:
                        number = struct.unpack_from(form, data, pos)[0]
                        value = repr(number) if form == "<d" else str(number)
                        pos += size
                        break
                else:
                    nul = data.index(b"\0", pos)
                    value = data[pos:nul].decode("latin-1")
                    pos = nul + 1
        except (struct.error, ValueError, IndexError):
            break
        yield code, value
        if code == 0 and value == "EOF":
            return
    yield None


def is_later_binary(tags, layout):
    if layout == "2-byte":
        return True
    marker = False
    for i, (code, value) in enumerate(tags):
        if code == 9 and str(value).strip() == "$ACADVER" and i + 1 < len(tags):
            return acadver_release(str(tags[i + 1][1])) >= FIRST_LATER_RELEASE
        marker = marker or code == 100
    return marker


# ---------------------------------------------------------------------------
# Texts and names


class Encoding:
    def __init__(self, acadver, codepage):
        self.utf8 = acadver_release(acadver) >= FIRST_UTF8_RELEASE
        self.codec = _codec(codepage.strip(" \t"))

    def decode(self, raw):
        """The characters of a value read as latin-1 text (one char per byte)."""
        out = []
        i = 0
        data = raw.encode("latin-1", errors="replace")
        while i < len(data):
            escape = _escape(raw, i)
            if escape:
                char, i = escape
                out.append(char)
                continue
            if data[i] < 0x80:
                out.append(chr(data[i]))
                i += 1
                continue
            j = i
            while j < len(data) and data[j] >= 0x80 and not _escape(raw, j):
                j += 1
            if self.utf8:
                out.append(data[i:j].decode("utf-8", errors="replace"))
            else:
                out.append(data[i:j].decode(self.codec, errors="replace"))
            i = j
        return "".join(out)


def _codec(name):
    upper = name.upper()
    for prefix in ("ANSI_", "DOS"):
        if upper.startswith(prefix) and upper[len(prefix):].isdigit():
            codec = "cp" + upper[len(prefix):]
            try:
                codecs.lookup(codec)
                return codec
            except LookupError:
                break
    return "cp1252"


def _escape(raw, i):
    """(character, next index) of a \\U+XXXX or \\M+nXXXX escape at raw[i], or None."""
    if raw[i:i + 3] == "\\U+" and _hex(raw[i + 3:i + 7]):
        c = int(raw[i + 3:i + 7], 16)
        i += 7
        if 0xD800 <= c <= 0xDBFF and raw[i:i + 3] == "\\U+" and _hex(raw[i + 3:i + 7]):
            low = int(raw[i + 3:i + 7], 16)
            if 0xDC00 <= low <= 0xDFFF:
                return chr(0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00)), i + 7
        if 0xD800 <= c <= 0xDFFF:
            return "\ufffd", i
        return chr(c), i
    if raw[i:i + 3] == "\\M+" and raw[i + 3:i + 4] in ("1", "2", "3", "4", "5") \
            and _hex(raw[i + 4:i + 8]):
        return "\ufffd", i + 8
    return None


def _hex(text):
    return len(text) == 4 and all(c in "0123456789abcdefABCDEF" for c in text)


def encode_text(text):
    """The Windows-1252 text of the CREATE file, at most MAX_TEXT bytes."""
    out = ""
    for c in text:
        if " " <= c < "\x7f":
            piece = c
        elif c in SIGN_CODES:
            piece = SIGN_CODES[c]
        elif ord(c) < 0x20 or 0x7f <= ord(c) <= 0x9f:
            piece = "?"
        else:
            try:
                piece = c.encode("cp1252").decode("latin-1")
            except UnicodeEncodeError:
                piece = "?"
        if len(out) + len(piece) > MAX_TEXT:
            break
        out += piece
    return out


def upper(c):
    u = c.upper()
    return u if len(u) == 1 else c


def clean_name(text):
    out = ""
    for c in text:
        u = upper(c)
        if "A" <= u <= "Z" or "0" <= u <= "9" or u in "$-_":
            out += u
        elif 0xC0 <= ord(c) <= 0x17F and SPELLINGS[ord(c) - 0xC0] != "-":
            out += SPELLINGS[ord(c) - 0xC0]
        else:
            out += "_"
        if len(out) >= MAX_NAME:
            break
    return out[:MAX_NAME] or "_"


def is_kept_anonymous(name):
    return 3 <= len(name) <= MAX_NAME and name[0] == "*" and name[1].upper() in "DUX" \
        and name[2:].isdigit() and name[2:].isascii()


def is_layout_block(name):
    upper_name = name.upper()
    for layout in ("*MODEL_SPACE", "*PAPER_SPACE"):
        rest = upper_name[len(layout):]
        if upper_name.startswith(layout) and (rest == "" or rest.isdigit() and rest.isascii()):
            return True
    return upper_name in ("$MODEL_SPACE", "$PAPER_SPACE")


class NameMap:
    def __init__(self, encoding):
        self.encoding = encoding
        self.kinds = {}
        self.renamings = []

    def map(self, kind, original):
        names = self.kinds.setdefault(kind, {"by_original": {}, "by_key": {}, "taken": set(),
                                             "suffix": {}, "anonymous": 1})
        if original in names["by_original"]:
            return names["by_original"][original]
        decoded = self.encoding.decode(original)
        key = "".join(upper(c) for c in decoded)
        name = names["by_key"].get(key)
        if name is None:
            name = self._candidate(kind, names, original, decoded)
            names["by_key"][key] = name
            names["taken"].add(name)
        names["by_original"][original] = name
        if name != original:
            self.renamings.append((kind, original, name))
        return name

    def _candidate(self, kind, names, original, decoded):
        if kind == BLOCK and original.startswith("*"):
            if is_kept_anonymous(original) and original.upper() not in names["taken"]:
                return original.upper()
            return self._anonymous(names)
        candidate = clean_name(decoded)
        if candidate not in names["taken"]:
            return candidate
        base = candidate
        while True:
            names["suffix"][base] = names["suffix"].get(base, 0) + 1
            suffix = str(names["suffix"][base])
            candidate = base[:MAX_NAME - 1 - len(suffix)] + "_" + suffix
            if candidate not in names["taken"]:
                return candidate

    @staticmethod
    def _anonymous(names):
        while True:
            candidate = "*U%d" % names["anonymous"]
            names["anonymous"] += 1
            if candidate not in names["taken"]:
                return candidate


# ---------------------------------------------------------------------------
# The walk


def binary_twin_layout(tags):
    """The binary layout ("1-byte" or "2-byte") in which the release of a
    later drawing, given by its groups, writes binary DXF."""
    for i, tag in enumerate(tags[:-1]):
        if tag is not None and tag[0] == 9 and tag[1].strip() == "$ACADVER":
            release = acadver_release(tags[i + 1][1]) if tags[i + 1] is not None else 0
            return "1-byte" if release <= FIRST_LATER_RELEASE else "2-byte"
    return "1-byte"


def is_number_code(code):
    """True for the codes whose values later layouts store as numbers."""
    return not (0 <= code <= 9 or 100 <= code <= 109 or 300 <= code <= 369 or 390 <= code <= 399
                or 410 <= code <= 419 or 430 <= code <= 439 or 470 <= code <= 481
                or 310 <= code <= 319 or 999 <= code <= 1009)


def is_release10_code(code):
    return 0 <= code <= 79 or 210 <= code <= 239 or code == 999


def remove_later_groups(unit, also=()):
    kept = [unit[0]]
    depth = 0
    for code, value in unit[1:]:
        if code == 102 and value.startswith("{"):
            depth += 1
            continue
        if code == 102 and value.startswith("}"):
            depth = max(0, depth - 1)
            continue
        if depth or not is_release10_code(code) or code in also:
            continue
        kept.append((code, value))
    return kept


# The later entities that the conversions redraw with entities of Release 9.
PICTURE_ENTITIES = {"ELLIPSE", "SPLINE", "HELIX", "LEADER", "MULTILEADER", "MLEADER", "MLINE", "MESH",
                    "TOLERANCE", "ACAD_TABLE", "ARC_DIMENSION", "LARGE_RADIAL_DIMENSION"}
# DIMENSION kinds (70 & 7) that Release 9 draws.
LAST_RELEASE9_DIMENSION_KIND = 4


def converted_by_conversions(unit):
    """True for an entity that the conversions may rebuild."""
    name = unit[0][1]
    values = {}
    for code, value in unit[1:]:
        values.setdefault(code, value)
    if name in ("LWPOLYLINE", "MTEXT", "HATCH") or name in PICTURE_ENTITIES:
        return True
    flags = int(_number(values.get(70), 0))
    if name == "DIMENSION" and flags & 7 > LAST_RELEASE9_DIMENSION_KIND:
        return True
    extrusion = tuple(_number(values.get(c), d) for c, d in ((210, 0.0), (220, 0.0), (230, 1.0)))
    if extrusion != (0.0, 0.0, 1.0) and (name in OBJECT_COORDINATE_ENTITIES or
                                         name == "POLYLINE" and not flags & (8 | 16 | 64)):
        return True
    if name == "POLYLINE" and flags & 64:
        return True
    if name == "TEXT" and int(_number(values.get(73), 0)) != 0:
        return True
    return name in ("ATTDEF", "ATTRIB") and int(_number(values.get(74), 0)) != 0


def _number(text, default):
    if text is None:
        return default
    try:
        return float(str(text).strip())
    except ValueError:
        return default


class LaterWalk:
    """Turns the groups of a later drawing into its Release 10 groups."""

    def __init__(self, tags):
        self.tags = tags
        self.pos = 0
        self.out = []
        self.acadver = ""
        self.codepage = ""
        self.names = None
        self.reported = 0

    # Reading --------------------------------------------------------------

    def peek(self):
        if self.pos >= len(self.tags) or self.tags[self.pos] is None:
            return None
        return self.tags[self.pos]

    def take(self):
        tag = self.peek()
        self.pos += 1
        return tag

    def unit(self, header=False):
        groups = [self.take()]
        while True:
            tag = self.peek()
            if tag is None or tag[0] == 0 or header and tag[0] == 9:
                return groups
            groups.append(self.take())

    # Writing --------------------------------------------------------------

    def emit(self, groups):
        self.out.extend(groups)

    def divert(self, groups):
        self.out.extend(Diverted(c, v) for c, v in groups)

    def name_map(self):
        if self.names is None:
            self.names = NameMap(Encoding(self.acadver, self.codepage))
        return self.names

    def map_name(self, kind, value):
        return value if value == "" else self.name_map().map(kind, value)

    def report(self):
        if self.names is None:
            return
        for kind, original, renamed in self.names.renamings[self.reported:]:
            self.out.append(Diverted(999, "renamed %s '%s' to '%s'" % (kind, original, renamed)))
        self.reported = len(self.names.renamings)

    def mapped(self, groups, mapping):
        return [(c, self.map_name(mapping[c], v)) if c in mapping else (c, v) for c, v in groups]

    # The sections ---------------------------------------------------------

    def run(self):
        section_name_due = False
        while True:
            tag = self.take()
            if tag is None:
                self.out.append(None)  # the drawing ends before its EOF
                return self.out
            self.out.append(tag)
            code, value = tag
            if code == 0 and value.startswith("EOF"):
                return self.out
            if code == 0 and value.startswith("SECTION"):
                section_name_due = True
            elif section_name_due and code == 2:
                section_name_due = False
                index = next((i for i, n in enumerate(SECTION_NAMES) if value.startswith(n)), -1)
                walk = [self.header, self.tables, self.blocks, self.entities][index] \
                    if index >= 0 else self.other_section
                if not walk():
                    self.out.append(None)
                    return self.out

    def section_end(self, tag):
        return tag[0] == 0 and tag[1].startswith("ENDSEC")

    def other_section(self):
        while True:
            tag = self.take()
            if tag is None:
                return False
            self.out.append(tag)
            if self.section_end(tag):
                return True

    def header(self):
        while True:
            tag = self.peek()
            if tag is None:
                return False
            if tag[0] != 9:
                self.out.append(self.take())
                if self.section_end(tag):
                    return True
                continue
            self.variable(self.unit(header=True))

    def variable(self, unit):
        name = unit[0][1]
        first = unit[1][1] if len(unit) > 1 else ""
        if name == "$ACADVER":
            self.acadver = first
            self.emit([(9, name), (1, "AC1006")])
            return
        if name == "$DWGCODEPAGE":
            self.codepage = first
        cleaned = remove_later_groups(unit) if name in RELEASE10_VARIABLES else []
        if len(cleaned) < 2:
            self.divert(unit)
            return
        if name in NAMED_VARIABLES:
            code, kind = NAMED_VARIABLES[name]
            cleaned = self.mapped(cleaned, {code: kind})
        self.report()
        self.emit(cleaned)

    def tables(self):
        table = None  # kept table's name, or "" for one taken out
        while True:
            tag = self.peek()
            if tag is None:
                return False
            if tag[0] != 0 or self.section_end(tag):
                self.out.append(self.take())
                if self.section_end(tag):
                    return True
                continue
            unit = self.unit()
            kind = unit[0][1]
            if kind.startswith("ENDTAB"):
                if table == "":
                    self.divert(unit)
                else:
                    self.emit([(0, kind)])
                table = None
            elif kind.startswith("TABLE"):
                name = next((v for c, v in unit if c == 2), None)
                table = name if name in KEPT_TABLES else ""
                if table:
                    self.emit(remove_later_groups(unit, (5,)))
                else:
                    self.divert(unit)
            else:
                self.entry(table, unit)

    def entry(self, table, unit):
        name = next((v for c, v in unit if c == 2), None)
        if table == "" or table == "LTYPE" and name is not None and \
                name.upper() in ("BYBLOCK", "BYLAYER"):
            self.divert(unit)
            return
        if table == "LTYPE":
            cleaned = self.mapped(remove_later_groups(unit, (5, 9, 44, 45, 46, 50, 74, 75)),
                                  {2: LINETYPE})
        elif table == "LAYER":
            cleaned = self.mapped(remove_later_groups(unit, (5,)), {2: LAYER, 6: LINETYPE})
        elif table == "STYLE":
            cleaned = self.mapped(remove_later_groups(unit, (5,)), {2: TEXT_STYLE})
        elif table == "VIEW":
            cleaned = self.mapped(remove_later_groups(unit, (5,)), {2: VIEW})
        else:
            cleaned = remove_later_groups(unit, (5,))
        self.report()
        self.emit(cleaned)

    def blocks(self):
        state = {"in_block": False, "diverting": False, "sequence": False}
        while True:
            tag = self.peek()
            if tag is None:
                return False
            if tag[0] != 0 or self.section_end(tag):
                self.out.append(self.take())
                if self.section_end(tag):
                    return True
                continue
            unit = self.unit()
            kind = unit[0][1]
            if kind.startswith("ENDBLK"):
                if state["diverting"]:
                    self.divert(unit)
                else:
                    self.emit(self.block_marker(unit))
                state.update(in_block=False, diverting=False)
            elif kind.startswith("BLOCK"):
                name = next((v for c, v in unit if c == 2), None)
                layout = name is not None and is_layout_block(name)
                state.update(in_block=not layout, diverting=layout, sequence=False)
                if layout:
                    self.divert(unit)
                else:
                    self.emit(self.block_marker(unit))
            elif state["diverting"]:
                self.divert(unit)
            elif state["in_block"]:
                self.entity(unit, state)
            else:
                self.emit(unit)

    def block_marker(self, unit):
        cleaned = self.mapped(remove_later_groups(unit, (1, 3, 4)), {8: LAYER, 2: BLOCK})
        self.report()
        return cleaned

    def entities(self):
        state = {"sequence": False}
        while True:
            tag = self.peek()
            if tag is None:
                return False
            if tag[0] != 0 or self.section_end(tag):
                self.out.append(self.take())
                if self.section_end(tag):
                    return True
                continue
            self.entity(self.unit(), state)

    def entity(self, unit, state):
        name = unit[0][1]
        if state["sequence"]:
            self.divert(unit)
            state["sequence"] = name != "SEQEND"
            return
        values = {}
        for code, value in unit[1:]:
            values.setdefault(code, value)
        if _number(values.get(67), 0) == 1 or _number(values.get(60), 0) == 1:
            self.divert(unit)
            state["sequence"] = name == "POLYLINE" or \
                name == "INSERT" and _number(values.get(66), 0) == 1
            return
        if name in RELEASE9_ENTITIES:
            cleaned = self.release9_entity(unit)
        else:
            cleaned = self.mapped(unit, {8: LAYER, 6: LINETYPE, 7: TEXT_STYLE})
        self.report()
        # The vertices and attributes of an entity that the conversions
        # rebuild go with it.
        follows = state.get("converting") and name in ("VERTEX", "ATTRIB", "SEQEND")
        if follows or converted_by_conversions(unit):
            if follows:
                state["converting"] = name != "SEQEND"
            else:
                state["converting"] = name == "POLYLINE" or \
                    name == "INSERT" and _number(values.get(66), 0) == 1
            self.out.append(Converted(cleaned))
            return
        state["converting"] = False
        if name in RELEASE9_ENTITIES:
            self.emit(cleaned)
        else:
            self.divert(unit)

    def release9_entity(self, unit):
        name = unit[0][1]
        also = (3, 48, 60) if name == "DIMENSION" else (48, 60)
        cleaned = []
        for code, value in remove_later_groups(unit, also):
            if code == 8:
                value = self.map_name(LAYER, value)
            elif code == 6:
                value = self.map_name(LINETYPE, value)
            elif code == 7:
                value = self.map_name(TEXT_STYLE, value)
            elif code == 1 or code == 3 and name == "ATTDEF":
                value = encode_text(self.name_map().encoding.decode(value))
            elif code == 2 and name in ("ATTDEF", "ATTRIB"):
                value = clean_name(self.name_map().encoding.decode(value))
            elif code == 2 and name in ("INSERT", "DIMENSION"):
                value = self.map_name(BLOCK, value)
            cleaned.append((code, value))
        return cleaned


def release10_form(tags):
    """The produced groups of a later drawing: (code, value) pairs of the
    Release 10 drawing, Diverted and Converted objects, and a None where the
    drawing ends before its EOF group."""
    return LaterWalk(tags).run()
