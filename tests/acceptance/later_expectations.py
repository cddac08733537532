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
HATCHES = 0.90
# MTEXT redrawn as TEXT lines: formatting codes gone, lines broken at an
# estimated width, each line in the font of its style.
MTEXT = 0.75

# What has to land before a check can pass.
FRONT_END = ("the later-release front end (branch laterwalk): later sections, tables,"
             " header variables, subclass markers, handles and owners go to the .del file,"
             " $ACADVER becomes AC1006")
BINARY_LATER = ("binary input of later releases (branch laterwalk): value types of the"
                " later code ranges and 2-byte group codes")
POLYFACE = ("polyface meshes as one 3DFACE per face record (branch laterentities);"
            " read as a polygon mesh, they give faces that are not in the drawing")
EXTRUSION = ("2D entities with extrusion (0,0,-1) written in world coordinates"
             " (branch laterentities); today they come out mirrored")
LWPOLYLINE = "LWPOLYLINE as POLYLINE, VERTEX and SEQEND (branch laterentities)"
ELLIPSE = "ELLIPSE as a polyline of bulged vertices (branch latercurves)"
SPLINE = "SPLINE as a polyline through points of the curve (branch latercurves)"
MTEXT_LINES = "MTEXT as one TEXT for each line (branch latermtexthatch)"
HATCH = "HATCH as SOLIDs and pattern LINEs in an anonymous block (branch latermtexthatch)"
BINARY_R12_MARKERS = (BINARY_LATER + "; the binary twin of this Release 12 drawing holds its"
                      " subclass markers (group 100) and owners (330, after the escape byte"
                      " 255), which the binary layout of Release 12 reads as no group it has")
RELEASE10_AS_TODAY = ("a Release 10 drawing goes as today: its entities of later releases"
                      " move to the .del file, and their picture with them")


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


def every_check(reason):
    return {check: reason for check in
            ("completes", "ezdxf", "dxflib", "librecad", "picture", "binary")}


# Release 2.6 has no spline-fit polylines: under /V26 a spline-fit
# polyline is reduced to its frame, which is drawn where the curve was.
SPLINE_FRAMES_V26 = (0.95, 0.93)

TABLE = {
    # The sample: one spline-fit polyline among walls, a door and texts.
    "house.dxf": Expect(v26=SPLINE_FRAMES_V26),
    # Binary drawings of later releases.
    "bin_r12_ezdxf.dxf": Expect(fails=fails(
        "structure", BINARY_LATER + "; today the reals of the DIMSTYLE table come out as"
        " raw bytes in a text line", "ezdxf", BINARY_LATER, "librecad", BINARY_LATER,
        "picture", BINARY_LATER)),
    "bin_r12_trimesh_ae.dxf": Expect(fails=every_check(BINARY_LATER)),
    "bin_r12_trimesh_uc.dxf": Expect(fails=every_check(BINARY_LATER)),
    "bin_r13_ezdxf.dxf": Expect(fails=every_check(BINARY_LATER)),
    "bin_r2000_ezdxf.dxf": Expect(fails=every_check(BINARY_LATER)),
    # A drawing without a header whose subclass markers show a later release.
    "noheader_cadman_sdi_campart.dxf": Expect(fails=fails(
        "structure", FRONT_END, "binary", BINARY_LATER)),
    # Release 10 drawings with entities of later releases.
    "r10_openscad_far_out_shape.dxf": Expect(POLYLINES, POLYLINES,
                                             fails("picture", RELEASE10_AS_TODAY)),
    "r10_openscad_skull_2d.dxf": Expect(POLYLINES, POLYLINES,
                                        fails("picture", RELEASE10_AS_TODAY)),
    "r10_trimesh_cycloidal_spline.dxf": Expect(CURVES, CURVES,
                                               fails("picture", RELEASE10_AS_TODAY)),
    "r10_trimesh_spline_1.dxf": Expect(POLYLINES, POLYLINES,
                                       fails("picture", RELEASE10_AS_TODAY)),
    # Release 11 and 12: geometry in entities that Release 9 has.
    "r11_libredwg_entities_2d.dxf": Expect(fails=fails(
        "structure", FRONT_END, "binary", BINARY_LATER)),
    "r11_libredwg_entities_3d.dxf": Expect(fails=fails(
        "structure", FRONT_END, "binary", BINARY_LATER)),
    "r12_acad2017_emptyR12.dxf": Expect(fails=fails(
        "structure", FRONT_END, "binary", BINARY_LATER)),
    # Greek letters, which code page 1252 lacks, become "?".
    "r12_ezdxf_ascii.dxf": Expect(0.95, 0.98, fails(
        "structure", FRONT_END, "ezdxf", FRONT_END + "; names that Release 9 cannot hold"
        " (here a layer named with \\U+ escapes) become valid names", "binary",
        BINARY_LATER)),
    "r12_ezdxf_cloudcompare_3dpoly.dxf": Expect(fails=fails(
        "structure", FRONT_END, "binary", BINARY_R12_MARKERS)),
    "r12_ezdxf_design51.dxf": Expect(fails=fails(
        "structure", FRONT_END, "binary", BINARY_LATER)),
    "r12_ezdxf_poli_all.dxf": Expect(fails=fails(
        "structure", FRONT_END, "binary", BINARY_LATER, "picture", EXTRUSION)),
    "r12_ixmilia_library_written.dxf": Expect(fails=fails(
        "structure", FRONT_END, "ezdxf", FRONT_END + "; today the handle 0 of its table"
        " entries stays", "binary", BINARY_R12_MARKERS)),
    "r12_ixmilia_teigha_converted.dxf": Expect(fails=fails(
        "structure", FRONT_END, "binary", BINARY_LATER)),
    "r12_kabeja_draft3.dxf": Expect(fails=fails(
        "structure", FRONT_END, "binary", BINARY_LATER)),
    "r12_libdxf_blender_monkey.dxf": Expect(fails=fails(
        "structure", FRONT_END, "binary", BINARY_LATER, "picture", POLYFACE)),
    "r12_libredwg_example.dxf": Expect(fails=fails(
        "structure", FRONT_END, "binary", BINARY_LATER)),
    "r12_libredwg_leader_3dpoly.dxf": Expect(fails=fails(
        "structure", FRONT_END, "binary", BINARY_LATER)),
    "r12_openscad_spline_3dpoly.dxf": Expect(fails=fails(
        "structure", FRONT_END, "binary", BINARY_LATER)),
    "r12_trimesh_ae_ascii.dxf": Expect(fails=fails(
        "structure", FRONT_END, "binary", BINARY_LATER)),
    # Release 13 and 14.
    "r13_libredwg_v.dxf": Expect(fails=fails(
        "structure", FRONT_END, "dxflib", FRONT_END + "; dxflib does not see the blocks"
        " of a CREATE file that keeps the BLOCK_RECORD table", "binary", BINARY_LATER)),
    "r14_jscad_pyramid_base_mesh.dxf": Expect(fails=fails(
        "structure", FRONT_END, "dxflib", FRONT_END + "; dxflib does not see the blocks"
        " of a CREATE file that keeps the BLOCK_RECORD table", "binary", BINARY_LATER)),
    # Release 2000 and later, with entities that Release 9 does not have.
    "r2000_acad2017_empty2000.dxf": Expect(POLYLINES, POLYLINES, fails(
        "structure", FRONT_END, "binary", BINARY_LATER, "picture", LWPOLYLINE)),
    "r2000_libredwg_entities_2d.dxf": Expect(POLYLINES, POLYLINES, fails(
        "structure", FRONT_END, "binary", BINARY_LATER, "picture", LWPOLYLINE)),
    # Its one MTEXT is a small part of the picture: losing it costs 0.13.
    "r2000_qcad_dxflib2048_example.dxf": Expect(0.93, 0.93, fails(
        "structure", FRONT_END, "binary", BINARY_LATER, "picture", MTEXT_LINES)),
    "r2007_librecad_ellipses_arcs.dxf": Expect(CURVES, CURVES, fails(
        "structure", FRONT_END, "binary", BINARY_LATER, "picture", ELLIPSE)),
    "r2007_librecad_mtext.dxf": Expect(MTEXT, MTEXT, fails(
        "structure", FRONT_END, "binary", BINARY_LATER, "picture", MTEXT_LINES)),
    "r2010_qcad_example00.dxf": Expect(HATCHES, HATCHES, fails(
        "structure", FRONT_END, "binary", BINARY_LATER, "picture",
        HATCH + "; " + SPLINE)),
    "r2013_acad2017_2Dellipses.dxf": Expect(CURVES, CURVES, fails(
        "structure", FRONT_END, "binary", BINARY_LATER, "picture",
        ELLIPSE + "; " + LWPOLYLINE)),
    "r2013_acad2017_2Dhatch.dxf": Expect(HATCHES, HATCHES, fails(
        "structure", FRONT_END, "binary", BINARY_LATER, "picture",
        HATCH + "; " + LWPOLYLINE)),
}


def expectation(drawing):
    """The table's line for a drawing (a path or file name), or the default."""
    return TABLE.get(os.path.basename(drawing), Expect())
