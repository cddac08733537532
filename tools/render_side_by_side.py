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
with the frame switched off. ezdxf's drawing
loader does not know 3DLINE, the entity of Release 9 for a line between
points of any height, so for the picture each 3DLINE of the CREATE file is
read as a LINE through the same two points; nothing else is changed.
"""

import argparse
import io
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
    from ezdxf.lldxf.tagger import ascii_tags_loader
except ImportError as missing:  # pragma: no cover - depends on the machine
    sys.stderr.write("render_side_by_side: %s (install python3-ezdxf and python3-matplotlib)\n"
                     % missing)
    sys.exit(77)


def load_create(path):
    """Loads a CREATE file, with each 3DLINE read as a LINE."""
    with open(path, "rb") as source:
        text = source.read().decode("latin-1")
    out = io.StringIO()
    for tag in ascii_tags_loader(io.StringIO(text, newline=None), skip_comments=False):
        value = tag.value
        if tag.code == 0 and value == "3DLINE":
            value = "LINE"
        out.write("%3d\n%s\n" % (tag.code, value))
    out.seek(0)
    return ezdxf.read(out)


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


def hide_spline_frames(doc):
    """Draws spline-fit polylines through their fitted vertices only.

    That is how AutoCAD shows them while $SPLFRAME is off: the frame control
    points (VERTEX flag 16) are kept in the drawing but not drawn.
    """
    for layout in [doc.modelspace()] + list(doc.blocks):
        for polyline in layout.query("POLYLINE"):
            if polyline.dxf.flags & 4:
                polyline.vertices[:] = [v for v in polyline.vertices if not v.dxf.flags & 16]


def draw(doc, ax, title):
    ax.set_title(title, fontsize=10)
    hide_spline_frames(doc)
    layout = doc.modelspace()
    # A white sheet: colour 7 (white on a dark screen) is then drawn black.
    properties = LayoutProperties.from_layout(layout)
    properties.set_colors("#FFFFFF")
    Frontend(RenderContext(doc), MatplotlibBackend(ax)).draw_layout(
        layout, finalize=True, layout_properties=properties)
    ax.set_aspect("equal")


def render(translate_path, create_path, picture, release):
    source = ezdxf.readfile(translate_path)
    target = load_create(create_path)
    figure, (left, right) = plt.subplots(1, 2, figsize=(13, 5.6), dpi=110)
    figure.patch.set_facecolor("white")
    name = os.path.basename(translate_path)
    draw(source, left, "TRANSLATE %s (Release 10)" % name)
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
