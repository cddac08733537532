"""The table of what each drawing's translation must keep, and of what is known to fail still.

For every drawing the acceptance checks translate, the table gives the
share of the TRANSLATE file's drawn pixels that the CREATE file must draw
again (picture_compare.py), and the reverse share, and lists the checks
that are known to fail for it, each with the reason: the conversion that
has to land first. A check listed here that fails is reported as
"XFAIL", with the reason, and does not fail the test; a check listed here
that passes is reported as "XPASS", so that its line can be taken out and
the table tightened. A drawing not in the table must keep the picture of
a drawing whose geometry is in entities Release 9 has, and pass every
check.

The checks, by the names the acceptance checks give them:
  completes   the translation completes, under the default switches, /V26 and /D
  ezdxf       the CREATE and .del files hold what the translation rules give
              (check_translation.py; for a later drawing, also only what a
              Release 9 drawing holds), and ezdxf reads the CREATE file
  dxflib      dxflib counts as many entities of each type as ezdxf sees
  librecad    LibreCAD's render of the CREATE file is not blank
  picture     the shares of drawn pixels reach the thresholds below
  binary      the drawing's binary twin translates to the same drawing
"""

import os

# Shares of drawn pixels found again, for a drawing whose geometry is in
# entities that Release 9 has: all of it, up to the rounding of reals and
# the pixels of text drawn in another font. Every such drawing of the
# corpus keeps 1.0000 both ways.
RELEASE9_GEOMETRY = 0.99
# LWPOLYLINE redrawn as POLYLINE: the same lines and arcs.
POLYLINES = 0.99
# Curves redrawn as polylines within the chord tolerance (ELLIPSE,
# SPLINE): a little off the true curve, within the picture's tolerance of
# 2 pixels nearly everywhere.
CURVES = 0.97
# Filled and patterned areas redrawn as SOLIDs and LINEs: the same fill,
# edges a pixel off.
HATCHES = 0.97
# MTEXT redrawn as TEXT lines: formatting codes gone, lines broken at an
# estimated width, each line in the font of its style.
MTEXT = 0.75

# What has to land, or be settled, before a check can pass.
RELEASE10_AS_TODAY = ("a Release 10 drawing goes as today: its entities of later releases"
                      " move to the .del file, and their picture with them")
MTEXT_FONT_WIDTHS = ("ezdxf breaks each MTEXT in two lines, measuring with a font wider than"
                     " the one LibreCAD set the reference width by; the CREATE file keeps each"
                     " on one line, as LibreCAD shows it")

class Expect:
    """What one drawing's checks must give (see the module comment)."""

    def __init__(self, kept=RELEASE9_GEOMETRY, reverse=RELEASE9_GEOMETRY, fails=None,
                 v26=None):
        self.kept = kept
        self.reverse = reverse
        # Check name -> reason, for the checks known to fail still.
        self.fails = dict(fails or {})
        # Under /V26, (kept, reverse) where they differ from the default's.
        self.v26 = v26

    def shares(self, v26):
        """(kept, reverse) thresholds under /V26 or the default switches."""
        return self.v26 if v26 and self.v26 else (self.kept, self.reverse)


def fails(*pairs):
    """{check: reason} from check names and reasons, alternating."""
    return dict(zip(pairs[0::2], pairs[1::2]))


# Release 2.6 has no spline-fit polylines: under /V26 a spline-fit
# polyline is reduced to its frame, which is drawn where the curve was.
SPLINE_FRAMES_V26 = (0.95, 0.93)

TABLE = {
    # The sample: one spline-fit polyline among walls, a door and texts.
    "house.dxf": Expect(v26=SPLINE_FRAMES_V26),
    # Release 10 drawings with entities of later releases.
    "r10_openscad_far_out_shape.dxf": Expect(POLYLINES, POLYLINES,
                                             fails("picture", RELEASE10_AS_TODAY)),
    "r10_openscad_skull_2d.dxf": Expect(POLYLINES, POLYLINES,
                                        fails("picture", RELEASE10_AS_TODAY)),
    "r10_trimesh_cycloidal_spline.dxf": Expect(CURVES, CURVES,
                                               fails("picture", RELEASE10_AS_TODAY)),
    "r10_trimesh_spline_1.dxf": Expect(POLYLINES, POLYLINES,
                                       fails("picture", RELEASE10_AS_TODAY)),
    # Greek letters, which code page 1252 lacks, become "?" (0.9536, 0.9844).
    "r12_ezdxf_ascii.dxf": Expect(0.95, 0.98),
    # Wide polylines in tilted planes come out as the 3DFACEs of their
    # bands, which ezdxf draws, as Release 9 does, by their edges alone: the
    # fill of a band is drawn only where its faces' edges lie close, along
    # the arcs (0.6682, 1.0000).
    "r12_ezdxf_poli_all.dxf": Expect(0.66, 0.99),
    # Release 2000 and later, with entities that Release 9 does not have.
    "r2000_acad2017_empty2000.dxf": Expect(POLYLINES, POLYLINES),
    "r2000_libredwg_entities_2d.dxf": Expect(POLYLINES, POLYLINES),
    # One MTEXT among lines and arcs, its "\\~" drawn by ezdxf as it stands
    # (0.9691, 0.9991).
    "r2000_qcad_dxflib2048_example.dxf": Expect(0.95, 0.95),
    "r2007_librecad_ellipses_arcs.dxf": Expect(CURVES, CURVES),
    "r2007_librecad_mtext.dxf": Expect(MTEXT, MTEXT, fails("picture", MTEXT_FONT_WIDTHS)),
    # Hatches of every pattern and six splines (0.9293 without the splines).
    "r2010_qcad_example00.dxf": Expect(HATCHES, HATCHES),
    "r2013_acad2017_2Dellipses.dxf": Expect(CURVES, CURVES),
    "r2013_acad2017_2Dhatch.dxf": Expect(HATCHES, HATCHES),
}


def expectation(drawing):
    """The table's line for a drawing (a path or file name), or the default."""
    return TABLE.get(os.path.basename(drawing), Expect())
