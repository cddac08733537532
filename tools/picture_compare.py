#!/usr/bin/python3
"""Measures how much of a drawing's picture its CREATE file keeps.

Usage:
  picture_compare.py [options] TRANSLATE CREATE
  picture_compare.py [options] --travo PROGRAM [--switch /V26]... TRANSLATE

Options:
  --png PICTURE     also write the two pictures side by side into PICTURE
  --diff            with --png, add a third picture: black where both draw,
                    red where only the TRANSLATE file draws, blue where only
                    the CREATE file draws
  --size N          pictures of N by N pixels (default 800)
  --tolerance N     a pixel counts as found again when the other picture
                    draws within N pixels of it (default 2)
  --at-least SHARE  exit with status 1 when less than SHARE of the TRANSLATE
                    file's drawn pixels is found again in the CREATE file
  --json            print the measure as one JSON object

Both drawings are drawn in plan view with ezdxf's drawing add-on and
matplotlib (Debian packages python3-ezdxf and python3-matplotlib), in the
same square window: the extents of the entities that the TRANSLATE file
draws in model space, with a small margin (not $EXTMIN/$EXTMAX, which may
be stale). Every entity is drawn in black on white, every line one pixel
wide and solid whatever its colour and linetype, without anti-aliasing, so
that each picture is only drawn and not drawn.
The measure is the share of the TRANSLATE file's drawn pixels that the
CREATE file draws within the tolerance, and the reverse share.

What neither release can draw the same way is kept out of both pictures:
entity types without a finite plane picture (XLINE, RAY, REGION, 3DSOLID,
BODY, IMAGE, WIPEOUT, OLE frames, LIGHT, proxy entities), which the
translation moves to the non-compatible file, and the frame of spline-fit
polylines, which AutoCAD does not draw while $SPLFRAME is off. A 3DLINE,
which ezdxf does not know, is drawn as a LINE through the same two points.
A drawing that ezdxf's loader rejects is read by its recover mode; an
entity of a later release written without its subclass markers, as some
programs write them into Release 10 drawings, is given its markers first.

Exit status: 0 measured (and, with --at-least, enough kept), 1 too little
kept, 2 a drawing cannot be read or translated, 77 ezdxf or matplotlib is
missing.
"""

import argparse
import io
import json
import logging
import os
import shutil
import subprocess
import sys
import tempfile

try:
    import numpy
    import ezdxf
    import matplotlib
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt
    from ezdxf import recover
    from ezdxf.addons.drawing import Frontend, RenderContext
    from ezdxf.addons.drawing.config import Configuration, LinePolicy
    from ezdxf.addons.drawing.matplotlib import MatplotlibBackend
    from ezdxf.addons.drawing.properties import LayoutProperties
    from ezdxf.filemanagement import dxf_stream_info
    from ezdxf.lldxf.tagger import binary_tags_loader
except ImportError as missing:  # pragma: no cover - depends on the machine
    MISSING = "%s (install python3-ezdxf and python3-matplotlib)" % missing
else:
    MISSING = None
    # Fonts that a drawing names but this machine lacks are drawn in the
    # default font, and recover mode repairs what it can: saying so for each
    # text and each repair would bury the measure.
    logging.getLogger("matplotlib.font_manager").setLevel(logging.ERROR)
    logging.getLogger("ezdxf").setLevel(logging.ERROR)

SIZE = 800
TOLERANCE = 2
# Share of the window's side left blank on each side of the extents.
MARGIN = 0.05
# Entity types that have no finite plane picture in Release 9 terms.
IGNORED_TYPES = {"XLINE", "RAY", "REGION", "3DSOLID", "BODY", "IMAGE", "WIPEOUT",
                 "OLEFRAME", "OLE2FRAME", "LIGHT", "ACAD_PROXY_ENTITY", "SURFACE"}
BINARY_SENTINEL = b"AutoCAD Binary DXF"
# The subclass markers of later entities, for drawings that leave them out.
SUBCLASS_MARKERS = {
    "LWPOLYLINE": "AcDbPolyline", "SPLINE": "AcDbSpline", "ELLIPSE": "AcDbEllipse",
    "MTEXT": "AcDbMText", "HATCH": "AcDbHatch", "XLINE": "AcDbXline", "RAY": "AcDbRay",
}
# Groups that every entity may carry before its own subclass begins.
COMMON_CODES = {5, 6, 8, 48, 60, 62, 67, 102, 284, 330, 347, 348, 360, 370, 390, 420,
                430, 440}
# Handles, owners and subclass markers of entities and table entries.
BOOKKEEPING_CODES = {5, 100, 102, 105, 330, 360}
# A pixel is drawn when its darkest colour channel is below this (0-255).
DRAWN_BELOW = 250


class CannotRead(Exception):
    """A drawing that neither ezdxf's loader nor its recover mode reads."""


class Comparison:
    """What the two pictures have in common."""

    def __init__(self, source, target, tolerance):
        self.source_pixels = int(source.sum())
        self.target_pixels = int(target.sum())
        grown_target = dilate(target, tolerance)
        grown_source = dilate(source, tolerance)
        self.kept = share(source & grown_target, self.source_pixels)
        self.added = share(target & grown_source, self.target_pixels)
        self.tolerance = tolerance

    def report(self):
        return ("TRANSLATE draws %d pixels, CREATE %d; found again within %d px: "
                "%.4f of TRANSLATE in CREATE, %.4f of CREATE in TRANSLATE"
                % (self.source_pixels, self.target_pixels, self.tolerance, self.kept,
                   self.added))

    def as_dict(self):
        return {"translate_pixels": self.source_pixels, "create_pixels": self.target_pixels,
                "kept": self.kept, "reverse": self.added, "tolerance": self.tolerance}


def share(found, total):
    """found / total, and 1.0 when there is nothing to find."""
    return float(found.sum()) / total if total else 1.0


def dilate(mask, radius):
    """The mask grown by `radius` pixels in every direction (a square)."""
    grown = mask.copy()
    rows, columns = mask.shape
    for dy in range(-radius, radius + 1):
        for dx in range(-radius, radius + 1):
            if dx == 0 and dy == 0:
                continue
            grown[max(dy, 0):rows + min(dy, 0), max(dx, 0):columns + min(dx, 0)] |= \
                mask[max(-dy, 0):rows + min(-dy, 0), max(-dx, 0):columns + min(-dx, 0)]
    return grown


# ---------------------------------------------------------------------------
# Reading


def group_lines(data):
    """The (code, value) line pairs of ASCII DXF bytes, line ends removed."""
    lines = data.split(b"\x1a", 1)[0].replace(b"\r\n", b"\n").split(b"\n")
    return [(lines[i], lines[i + 1]) for i in range(0, len(lines) - 1, 2)]


def binary_group_lines(data):
    """The groups of a binary DXF drawing as ASCII (code, value) line pairs."""
    pairs = []
    for tag in binary_tags_loader(data):
        value = tag.value
        if isinstance(value, bytes):
            value = value.hex().upper()
        elif isinstance(value, float):
            value = repr(value)
        pairs.append((b"%d" % tag.code, str(value).encode("utf-8", "surrogateescape")))
    return pairs


def with_readable_entities(pairs):
    """Pairs with 3DLINE read as LINE and later entities given their markers.

    ezdxf reads the entities of a drawing of Release 12 or earlier without
    looking at subclasses, which a later entity needs: a drawing whose later
    entities get their markers here is read as a Release 2000 drawing.
    """
    out = []
    entity = []
    marked = False
    for pair in pairs:
        if code_number(pair[0]) == 0:
            fixed = readable(entity)
            marked = marked or len(fixed) > len(entity)
            out.extend(fixed)
            entity = []
        entity.append(pair)
    out.extend(readable(entity))
    return as_release_2000(out) if marked else out


def as_release_2000(pairs):
    """The pairs with $ACADVER set to AC1015, a HEADER added if need be."""
    for number, pair in enumerate(pairs):
        if pair[1].strip() == b"$ACADVER" and number + 1 < len(pairs):
            return pairs[:number + 1] + [(b"1", b"AC1015")] + pairs[number + 2:]
    version = [(b"9", b"$ACADVER"), (b"1", b"AC1015")]
    for number, pair in enumerate(pairs):
        if pair[1].strip() == b"HEADER" and code_number(pair[0]) == 2:
            return pairs[:number + 1] + version + pairs[number + 1:]
    header = [(b"0", b"SECTION"), (b"2", b"HEADER")] + version + [(b"0", b"ENDSEC")]
    first = next((n for n, pair in enumerate(pairs) if pair[1].strip() == b"SECTION"), 0)
    return pairs[:first] + header + pairs[first:]


def readable(entity):
    """One entity's pairs (group 0 first) in a form ezdxf's loader takes."""
    if not entity:
        return entity
    name = entity[0][1].strip().decode("latin-1")
    if name == "3DLINE":
        return [(entity[0][0], b"LINE")] + entity[1:]
    marker = SUBCLASS_MARKERS.get(name)
    if marker is None or any(code_number(code) == 100 for code, _ in entity):
        return entity
    body = entity[1:]
    split = next((i for i, (code, _) in enumerate(body)
                  if code_number(code) not in COMMON_CODES), len(body))
    return ([entity[0], (b"100", b"AcDbEntity")] + body[:split]
            + [(b"100", marker.encode("ascii"))] + body[split:])


def code_number(line):
    try:
        return int(line)
    except ValueError:
        return -1


def load_drawing(path):
    """The drawing at `path` as ezdxf reads it, as leniently as it can."""
    with open(path, "rb") as source:
        data = source.read()
    if data.lstrip()[:18] == BINARY_SENTINEL:
        pairs = binary_group_lines(data)
        encoding = "utf-8"
    else:
        pairs = group_lines(data)
        encoding = None
    pairs = with_readable_entities(pairs)
    text = b"".join(b"%s\n%s\n" % pair for pair in pairs)
    if encoding is None:
        encoding = dxf_stream_info(io.StringIO(text.decode("latin-1"))).encoding
    try:
        return read_leniently(text, encoding)
    except Exception as error:  # pylint: disable=broad-except
        complaint = error
    # Handles that the loader rejects (0, or twice the same), and subclass
    # markers in a drawing of a release without them, are left out.
    text = b"".join(b"%s\n%s\n" % pair for pair in without_bookkeeping(pairs))
    try:
        return read_leniently(text, encoding)
    except Exception:  # pylint: disable=broad-except
        raise CannotRead("%s: ezdxf cannot read the drawing: %s" % (path, complaint))


def without_bookkeeping(pairs):
    """The pairs without handles, owners and subclass markers of entities
    and table entries."""
    previous = None
    for pair in pairs:
        if code_number(pair[0]) not in BOOKKEEPING_CODES or previous == b"$HANDSEED":
            yield pair
        previous = pair[1].strip()


def read_leniently(text, encoding):
    """ezdxf's loader on ASCII DXF bytes, and its recover mode if that fails."""
    try:
        stream = io.TextIOWrapper(io.BytesIO(text), encoding=encoding,
                                  errors="surrogateescape", newline=None)
        return ezdxf.read(stream)
    except Exception:  # pylint: disable=broad-except
        return recover.read(io.BytesIO(text))[0]


def drawable(doc):
    """Takes out what neither picture shows (see the module comment) and adds
    the text styles that entities name but the drawing lacks."""
    for layout in [doc.modelspace()] + list(doc.blocks):
        for entity in list(layout):
            if entity.dxftype() in IGNORED_TYPES:
                layout.delete_entity(entity)
                continue
            if entity.dxftype() == "POLYLINE" and entity.dxf.flags & 4:
                entity.vertices[:] = [v for v in entity.vertices if not v.dxf.flags & 16]
            style = attribute(entity, "style")
            if style and not doc.styles.has_entry(style):
                doc.styles.new(style)
    return doc


def attribute(entity, name):
    """The entity's DXF attribute `name`, or None if it has none."""
    try:
        return entity.dxf.get(name)
    except ezdxf.DXFAttributeError:
        return None


def visible(doc, entity):
    """True when the entity's layer is on and thawed, or not in the table."""
    name = attribute(entity, "layer")
    if name is None:
        return False
    if not doc.layers.has_entry(name):
        return True
    layer = doc.layers.get(name)
    return layer.is_on() and not layer.is_frozen()


def window_of(doc):
    """The square (x, y, side) around what model space draws, margin included."""
    entities = [e for e in doc.modelspace() if visible(doc, e)]
    box = ezdxf.bbox.extents(entities)
    if not box.has_data:
        return (-1.0, -1.0, 2.0)
    (x0, y0, _), (x1, y1, _) = box.extmin, box.extmax
    side = max(x1 - x0, y1 - y0)
    if side <= 0:
        side = max(abs(x0), abs(y0), 1.0) * 1e-3
    side *= 1 + 2 * MARGIN
    return ((x0 + x1 - side) / 2, (y0 + y1 - side) / 2, side)


# ---------------------------------------------------------------------------
# Drawing


if MISSING is None:
    class InkFrontend(Frontend):
        """Draws every entity in black: a picture is only drawn or not drawn,
        and an entity in true-colour white would otherwise vanish on the
        white sheet."""

        def override_properties(self, entity, properties):
            properties.color = "#000000"

    class PixelBackend(MatplotlibBackend):
        """Draws a point as one pixel, where matplotlib's default marker may
        fall between pixel centres and leave none."""

        def draw_point(self, pos, properties):
            pixel = 72.0 / self.ax.get_figure().dpi
            self.ax.scatter([pos.x], [pos.y], s=pixel * pixel, marker="s", linewidths=0,
                            c=properties.color, zorder=self._get_z())


def render(doc, window, size):
    """The drawing's model space in `window` as a size x size mask of drawn pixels."""
    matplotlib.rcParams.update({"lines.antialiased": False, "patch.antialiased": False,
                                "text.antialiased": False})
    dpi = 100
    figure = plt.figure(figsize=(size / dpi, size / dpi), dpi=dpi)
    figure.patch.set_facecolor("white")
    ax = figure.add_axes([0, 0, 1, 1])
    layout = doc.modelspace()
    properties = LayoutProperties.from_layout(layout)
    properties.set_colors("#FFFFFF")
    config = Configuration.defaults().with_changes(line_policy=LinePolicy.SOLID,
                                                   lineweight_scaling=0.0)
    backend = PixelBackend(ax, adjust_figure=False)
    InkFrontend(RenderContext(doc), backend, config=config).draw_layout(
        layout, finalize=False, layout_properties=properties)
    x, y, side = window
    ax.set_aspect("auto")
    ax.set_xlim(x, x + side)
    ax.set_ylim(y, y + side)
    figure.canvas.draw()
    pixels = numpy.asarray(figure.canvas.buffer_rgba())[:, :, :3]
    plt.close(figure)
    return pixels.min(axis=2) < DRAWN_BELOW


def compare(translate, create, size=SIZE, tolerance=TOLERANCE):
    """Returns (Comparison, TRANSLATE mask, CREATE mask); raises CannotRead."""
    source = drawable(load_drawing(translate))
    target = drawable(load_drawing(create))
    try:
        window = window_of(source)
        source_mask = render(source, window, size)
        target_mask = render(target, window, size)
    except Exception as error:  # pylint: disable=broad-except
        raise CannotRead("ezdxf cannot draw %s or %s: %s: %s"
                         % (translate, create, type(error).__name__, error))
    return Comparison(source_mask, target_mask, tolerance), source_mask, target_mask


def write_picture(path, comparison, source, target, titles, with_diff=False):
    """Writes the two masks (and their difference) side by side into a PNG."""
    panels = [(titles[0], picture_of(source)), (titles[1], picture_of(target))]
    if with_diff:
        panels.append(("difference", difference_of(source, target)))
    size = source.shape[0]
    dpi = 100
    figure = plt.figure(figsize=(len(panels) * size / dpi, size / dpi + 0.7), dpi=dpi)
    figure.patch.set_facecolor("white")
    height = size / (size + 70.0)
    for number, (title, picture) in enumerate(panels):
        ax = figure.add_axes([number / len(panels), 0, 1.0 / len(panels), height])
        ax.imshow(picture, interpolation="nearest")
        ax.set_xticks([])
        ax.set_yticks([])
        ax.set_title(title, fontsize=10)
    figure.suptitle("found again within %d px: %.1f%% of TRANSLATE in CREATE, %.1f%% of"
                    " CREATE in TRANSLATE" % (comparison.tolerance, 100 * comparison.kept,
                                              100 * comparison.added),
                    fontsize=10, y=0.99)
    figure.savefig(path, facecolor="white")
    plt.close(figure)


def picture_of(mask):
    picture = numpy.full(mask.shape + (3,), 255, dtype=numpy.uint8)
    picture[mask] = 0
    return picture


def difference_of(source, target):
    picture = numpy.full(source.shape + (3,), 255, dtype=numpy.uint8)
    picture[source & target] = (0, 0, 0)
    picture[source & ~target] = (220, 0, 0)
    picture[target & ~source] = (0, 0, 230)
    return picture


# ---------------------------------------------------------------------------
# The command


def translate_drawing(travo, drawing, switches, folder):
    """Translates the drawing in `folder`; returns the CREATE file's path."""
    os.symlink(os.path.abspath(drawing), os.path.join(folder, "IN.DXF"))
    done = subprocess.run([os.path.abspath(travo), "IN.DXF", "OUT.DXF", "/L"] + switches,
                          cwd=folder, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                          stderr=subprocess.STDOUT)
    create = os.path.join(folder, "OUT.DXF")
    if done.returncode != 0 or not os.path.exists(create):
        sys.stderr.write(done.stdout.decode("latin-1"))
        raise CannotRead("the translation of %s stopped" % drawing)
    return create


def parse(argv):
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--travo", help="translate TRANSLATE with this program first")
    parser.add_argument("--switch", action="append", default=[],
                        help="switch for the translation, e.g. /V26")
    parser.add_argument("--png", help="write the pictures side by side into this file")
    parser.add_argument("--diff", action="store_true", help="add the difference picture")
    parser.add_argument("--size", type=int, default=SIZE)
    parser.add_argument("--tolerance", type=int, default=TOLERANCE)
    parser.add_argument("--at-least", type=float, dest="at_least")
    parser.add_argument("--json", action="store_true", help="print the measure as JSON")
    parser.add_argument("files", nargs="+")
    args = parser.parse_args(argv)
    if len(args.files) != (1 if args.travo else 2):
        parser.error("give TRANSLATE and CREATE, or --travo PROGRAM and TRANSLATE")
    return args


def run(args, create):
    translate = args.files[0]
    comparison, source, target = compare(translate, create, args.size, args.tolerance)
    print(json.dumps(comparison.as_dict()) if args.json else comparison.report())
    if args.png:
        release = "2.6" if any(s.upper().startswith("/V26") for s in args.switch) else "9"
        titles = ("TRANSLATE %s" % os.path.basename(translate),
                  "CREATE file for Release %s" % release)
        write_picture(args.png, comparison, source, target, titles, args.diff)
    return 1 if args.at_least is not None and comparison.kept < args.at_least else 0


def main(argv):
    if MISSING is not None:
        sys.stderr.write("picture_compare: %s\n" % MISSING)
        return 77
    args = parse(argv)
    try:
        if not args.travo:
            return run(args, args.files[1])
        folder = tempfile.mkdtemp(prefix="travo-picture-")
        try:
            return run(args, translate_drawing(args.travo, args.files[0], args.switch, folder))
        finally:
            shutil.rmtree(folder, ignore_errors=True)
    except CannotRead as error:
        sys.stderr.write("picture_compare: %s\n" % error)
        return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
