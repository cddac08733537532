#!/usr/bin/python3
"""Tests of picture_compare.py on small drawings written here."""

import os
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import picture_compare as pc  # noqa: E402


def dxf(*groups, header=()):
    """ASCII DXF text of (code, value) pairs, with an optional HEADER."""
    sections = []
    if header:
        sections += [(0, "SECTION"), (2, "HEADER"), *header, (0, "ENDSEC")]
    sections += [(0, "SECTION"), (2, "ENTITIES"), *groups, (0, "ENDSEC"), (0, "EOF")]
    return "".join("%3d\n%s\n" % (code, value) for code, value in sections)


def line(x1, y1, x2, y2, name="LINE"):
    return [(0, name), (8, "0"), (10, x1), (20, y1), (30, 0), (11, x2), (21, y2), (31, 0)]


def house(dx=0.0, dy=0.0, without=None):
    """A square with a roof and a round window, moved by (dx, dy); the line
    numbered `without` is left out."""
    lines = [(0, 0, 10, 0), (10, 0, 10, 10), (10, 10, 0, 10), (0, 10, 0, 0),
             (0, 10, 5, 15), (5, 15, 10, 10)]
    groups = []
    for number, (x1, y1, x2, y2) in enumerate(lines):
        if number != without:
            groups += line(x1 + dx, y1 + dy, x2 + dx, y2 + dy)
    groups += [(0, "CIRCLE"), (8, "0"), (10, 5 + dx), (20, 5 + dy), (30, 0), (40, 2)]
    return groups


# The house's square as one LWPOLYLINE the way some programs write it into
# Release 10 drawings: no subclass markers.
BARE_LWPOLYLINE = [(0, "LWPOLYLINE"), (8, "0"), (90, 4), (70, 1), (10, 0), (20, 0),
                   (10, 10), (20, 0), (10, 10), (20, 10), (10, 0), (20, 10)]
SQUARE = line(0, 0, 10, 0) + line(10, 0, 10, 10) + line(10, 10, 0, 10) + line(0, 10, 0, 0)


class PictureCompare(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()

    def tearDown(self):
        self.folder.cleanup()

    def write(self, name, text):
        path = os.path.join(self.folder.name, name)
        with open(path, "w", newline="\r\n") as out:
            out.write(text)
        return path

    def measure(self, translate_groups, create_groups, header=()):
        translate = self.write("in.dxf", dxf(*translate_groups, header=header))
        create = self.write("out.dxf", dxf(*create_groups))
        return pc.compare(translate, create)[0]

    def test_a_drawing_against_itself_keeps_everything(self):
        comparison = self.measure(house(), house())
        self.assertGreater(comparison.source_pixels, 1000)
        self.assertEqual(comparison.source_pixels, comparison.target_pixels)
        self.assertEqual((1.0, 1.0), (comparison.kept, comparison.added))

    def test_a_lost_line_is_missed_in_one_direction_only(self):
        comparison = self.measure(house(), house(without=4))
        self.assertLess(comparison.kept, 0.95)
        self.assertGreater(comparison.kept, 0.7)
        self.assertEqual(1.0, comparison.added)

    def test_a_shifted_drawing_keeps_little(self):
        comparison = self.measure(house(), house(dx=2.5, dy=-1.5))
        self.assertLess(comparison.kept, 0.3)
        self.assertLess(comparison.added, 0.3)

    def test_same_pictures_in_other_entities(self):
        cases = [
            ("3DLINE drawn as a LINE", SQUARE, sum((line(*p, name="3DLINE") for p in (
                (0, 0, 10, 0), (10, 0, 10, 10), (10, 10, 0, 10), (0, 10, 0, 0))), [])),
            ("LWPOLYLINE without subclass markers", BARE_LWPOLYLINE, SQUARE),
            ("true-colour white drawn as any colour",
             sum(([(0, "LINE"), (8, "0"), (420, 16777215)] + line(*p)[2:] for p in (
                 (0, 0, 10, 0), (10, 0, 10, 10), (10, 10, 0, 10), (0, 10, 0, 0))), []), SQUARE),
            ("XLINE left out of both pictures",
             SQUARE + [(0, "XLINE"), (100, "AcDbEntity"), (8, "0"), (100, "AcDbXline"),
                       (10, 0), (20, 0), (30, 0), (11, 1), (21, 1), (31, 0)], SQUARE),
        ]
        for name, translate_groups, create_groups in cases:
            with self.subTest(name):
                comparison = self.measure(translate_groups, create_groups)
                self.assertGreater(comparison.source_pixels, 1000)
                self.assertGreaterEqual(comparison.kept, 0.99)
                self.assertGreaterEqual(comparison.added, 0.99)

    def test_the_window_is_what_the_entities_draw_not_the_header(self):
        stale = [(9, "$EXTMIN"), (10, -1000), (20, -1000), (30, 0),
                 (9, "$EXTMAX"), (10, 100000), (20, 100000), (30, 0)]
        path = self.write("stale.dxf", dxf(*house(), header=stale))
        x, y, side = pc.window_of(pc.drawable(pc.load_drawing(path)))
        self.assertAlmostEqual(15 * (1 + 2 * pc.MARGIN), side, places=6)
        self.assertAlmostEqual(5 - side / 2, x, places=6)
        self.assertAlmostEqual(7.5 - side / 2, y, places=6)

    def test_the_command_writes_the_pictures_side_by_side(self):
        import matplotlib.image
        translate = self.write("in.dxf", dxf(*house()))
        create = self.write("out.dxf", dxf(*house(without=0)))
        picture = os.path.join(self.folder.name, "both.png")
        status = pc.main(["--png", picture, "--size", "200", "--at-least", "0.99",
                          translate, create])
        self.assertEqual(1, status)
        height, width = matplotlib.image.imread(picture).shape[:2]
        self.assertEqual(400, width)
        self.assertGreater(height, 200)
        self.assertEqual(0, pc.main(["--size", "200", "--at-least", "0.5", translate, create]))


if __name__ == "__main__":
    if pc.MISSING is not None:
        print("SKIP: " + pc.MISSING)
        sys.exit(77)
    unittest.main()
