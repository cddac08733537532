#!/usr/bin/python3
"""Renders a TRANSLATE file and its CREATE file side by side into one PNG.

Usage:
  render_side_by_side.py TRANSLATE CREATE PICTURE.png
  render_side_by_side.py --travo PROGRAM [--switch /V26]... TRANSLATE PICTURE.png

With --travo the drawing is first translated by that program in a fresh
working folder (the switches are passed on). Both drawings are drawn in
plan view with ezdxf's drawing add-on and matplotlib (Debian packages
python3-ezdxf and python3-matplotlib), on the same scale; spline-fit
polylines are drawn through their fitted vertices, as AutoCAD draws them
with the frame switched off, and white is drawn black on the white sheet. Both files are read as picture_compare.py
reads them: ASCII or binary, each 3DLINE (the entity of Release 9 for a
line between points of any height) as a LINE through the same two points,
and the entities of a later release given the subclass markers ezdxf's
loader needs when the program that wrote them left them out, so that a
drawing of any release is drawn whole.
"""

import argparse
import os
import shutil
import subprocess
import sys
import tempfile

try:
    import ezdxf
    import matplotlib
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt
    from ezdxf.addons.drawing import Frontend, RenderContext
    from ezdxf.addons.drawing.properties import LayoutProperties
    from ezdxf.addons.drawing.matplotlib import MatplotlibBackend
    sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
    from picture_compare import drawable, load_drawing
except ImportError as missing:  # pragma: no cover - depends on the machine
    sys.stderr.write("render_side_by_side: %s (install python3-ezdxf and python3-matplotlib)\n"
                     % missing)
    sys.exit(77)


def translate(travo, drawing, switches, folder):
    """Translates the drawing in `folder`; returns the CREATE file's path."""
    os.symlink(os.path.abspath(drawing), os.path.join(folder, "IN.DXF"))
    done = subprocess.run([os.path.abspath(travo), "IN.DXF", "OUT.DXF", "/L"] + switches,
                          cwd=folder, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                          stderr=subprocess.STDOUT)
    if done.returncode != 0:
        sys.stderr.write(done.stdout.decode("latin-1"))
        raise SystemExit("render_side_by_side: the translation of %s stopped" % drawing)
    return os.path.join(folder, "OUT.DXF")


class SheetFrontend(Frontend):
    """Draws in the drawing's colours on a white sheet, with white (colour 7,
    or a true colour near white) drawn black so that it shows."""

    def override_properties(self, entity, properties):
        colour = properties.color.lstrip("#")[:6]
        if len(colour) == 6 and min(int(colour[i:i + 2], 16) for i in (0, 2, 4)) >= 0xE0:
            properties.color = "#000000"


def draw(doc, ax, title):
    ax.set_title(title, fontsize=10)
    drawable(doc)
    layout = doc.modelspace()
    # A white sheet: colour 7 (white on a dark screen) is then drawn black.
    properties = LayoutProperties.from_layout(layout)
    properties.set_colors("#FFFFFF")
    SheetFrontend(RenderContext(doc), MatplotlibBackend(ax)).draw_layout(
        layout, finalize=True, layout_properties=properties)
    ax.set_aspect("equal")


def render(translate_path, create_path, picture, release):
    source = load_drawing(translate_path)
    target = load_drawing(create_path)
    figure, (left, right) = plt.subplots(1, 2, figsize=(13, 5.6), dpi=110)
    figure.patch.set_facecolor("white")
    name = os.path.basename(translate_path)
    draw(source, left, "TRANSLATE %s" % name)
    draw(target, right, "CREATE file for Release %s" % release)
    # The same window for both, so that a shift or a lost entity shows.
    x0, x1 = left.get_xlim()
    y0, y1 = left.get_ylim()
    rx0, rx1 = right.get_xlim()
    ry0, ry1 = right.get_ylim()
    for ax in (left, right):
        ax.set_xlim(min(x0, rx0), max(x1, rx1))
        ax.set_ylim(min(y0, ry0), max(y1, ry1))
        ax.set_facecolor("white")
    figure.tight_layout()
    figure.savefig(picture, facecolor="white")
    plt.close(figure)


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--travo", help="translate TRANSLATE with this program first")
    parser.add_argument("--switch", action="append", default=[],
                        help="switch for the translation, e.g. /V26")
    parser.add_argument("files", nargs="+")
    args = parser.parse_args(argv)
    release = "2.6" if any(s.upper().startswith("/V26") for s in args.switch) else "9"
    if args.travo:
        if len(args.files) != 2:
            parser.error("with --travo give TRANSLATE and PICTURE")
        folder = tempfile.mkdtemp(prefix="travo-render-")
        try:
            create = translate(args.travo, args.files[0], args.switch, folder)
            render(args.files[0], create, args.files[1], release)
        finally:
            shutil.rmtree(folder, ignore_errors=True)
    else:
        if len(args.files) != 3:
            parser.error("give TRANSLATE, CREATE and PICTURE")
        render(args.files[0], args.files[1], args.files[2], release)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
