#!/usr/bin/python3
"""Tests of the acceptance tools: the expected translation, the comparison,
the table of known failures and the binary converter, on small drawings
built here."""

import contextlib
import io
import os
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import check_translation as ct  # noqa: E402
import later_expectations  # noqa: E402
import later_model  # noqa: E402
import run_acceptance  # noqa: E402
import to_binary  # noqa: E402

SAMPLE = os.path.join(HERE, "..", "..", "samples", "house.dxf")


def dxf(*groups):
    """ASCII DXF text of (code, value) pairs, codes right-justified."""
    return "".join("%3d\n%s\n" % (code, value) for code, value in groups)


def entities(*groups):
    return dxf((0, "SECTION"), (2, "ENTITIES"), *groups, (0, "ENDSEC"), (0, "EOF"))


def model_of(text, v26=False):
    tags = [(c, v) for _, c, v in to_binary.ascii_groups(text)]
    model = ct.Model(tags, False, v26=v26)
    model.run()
    return model


def create_entities(model):
    """The expected CREATE entities of the ENTITIES section as tag lists."""
    chunks = ct.chunks(model.create, lambda i: i.code)
    body = [[(i.code, i.value) for i in c] for c in chunks[2:-2]]
    return body


def vertex(x, y, z, flags=None):
    groups = [(0, "VERTEX"), (8, "0"), (10, x), (20, y), (30, z)]
    return groups + ([(70, flags)] if flags is not None else [])


def mesh(flags, m, n):
    """An m x n mesh whose vertex k lies at X = k."""
    groups = [(0, "POLYLINE"), (8, "MESH"), (66, 1), (70, flags), (71, m), (72, n)]
    for k in range(m * n):
        groups += vertex(float(k), 0.0, 0.0, 64)
    return groups + [(0, "SEQEND"), (8, "0")]


class MeshFaces(unittest.TestCase):
    CASES = [
        # flags, expected corners of the faces, in order
        (16, [(0, 1, 5, 4), (1, 2, 6, 5), (2, 3, 7, 6), (4, 5, 9, 8), (5, 6, 10, 9),
              (6, 7, 11, 10)]),
        (17, [(0, 1, 9, 8), (1, 2, 10, 9), (2, 3, 11, 10)]),
        (48, [(0, 4, 7, 3), (4, 8, 11, 7)]),
        (49, [(0, 1, 9, 8), (1, 2, 10, 9), (2, 3, 11, 10), (0, 4, 7, 3), (4, 8, 11, 7),
              (0, 3, 11, 8)]),
    ]

    def test_faces_of_a_3_by_4_mesh(self):
        for flags, tail in self.CASES:
            with self.subTest(flags=flags):
                faces = create_entities(model_of(entities(*mesh(flags, 3, 4))))
                self.assertEqual(6 + (3 if flags & 1 else 0) + (2 if flags & 32 else 0)
                                 + (1 if flags == 49 else 0), len(faces))
                corners = [tuple(int(float(v)) for c, v in face if c in (10, 11, 12, 13))
                           for face in faces]
                self.assertEqual(tail, corners[len(corners) - len(tail):])
                self.assertEqual([(0, "3DFACE"), (8, "MESH")], faces[0][:2])

    def test_more_than_1024_vertices_stop_the_run(self):
        groups = [(0, "POLYLINE"), (8, "0"), (70, 16), (71, 25), (72, 41)]
        for k in range(1025):
            groups += vertex(float(k), 0.0, 0.0, 64)
        with self.assertRaisesRegex(ct.Fatal, "exceeds 1024"):
            model_of(entities(*groups, (0, "SEQEND")))


class LineConversion(unittest.TestCase):
    CASES = [
        ("flat at zero", [(8, "A"), (10, "1"), (20, "2"), (30, "0"), (11, "3"), (21, "4"),
                          (31, "0")],
         [(0, "LINE"), (8, "A"), (10, "1.0000"), (20, "2.0000"), (11, "3.0000"),
          (21, "4.0000")]),
        ("flat at 5", [(8, "A"), (10, "1"), (20, "2"), (30, "5"), (11, "3"), (21, "4"),
                       (31, "5")],
         [(0, "LINE"), (8, "A"), (38, "5.0000"), (10, "1.0000"), (20, "2.0000"),
          (11, "3.0000"), (21, "4.0000")]),
        ("ends differ", [(5, "1F"), (8, "A"), (10, "1"), (20, "2"), (30, "0"), (11, "3"),
                         (21, "4"), (31, "5"), (39, "2")],
         [(0, "3DLINE"), (8, "A"), (10, "1.0000"), (20, "2.0000"), (30, "0.0000"),
          (11, "3.0000"), (21, "4.0000"), (31, "5.0000")]),
        ("no Z, no layer, colour and thickness", [(62, "1"), (39, "2"), (10, "1"), (20, "2"),
                                                  (11, "3"), (21, "4"), (210, "0")],
         [(0, "LINE"), (8, "0"), (39, "2.0000"), (38, "2.0000"), (10, "1.0000"),
          (20, "2.0000"), (11, "3.0000"), (21, "4.0000"), (62, "1")]),
    ]

    def test_cases(self):
        for name, groups, expected in self.CASES:
            with self.subTest(name):
                got = create_entities(model_of(entities((0, "LINE"), *groups)))
                self.assertEqual([expected], got)


class PolylineConversion(unittest.TestCase):
    A, B, C = ("1", "2", "3"), ("4", "5", "6"), ("7", "8", "9")

    def chain(self, flags, vertices):
        groups = [(0, "POLYLINE"), (8, "P"), (62, "1"), (70, flags)]
        for v in vertices:
            groups += vertex(*v)
        return create_entities(model_of(entities(*groups, (0, "SEQEND"))))

    def ends(self, lines):
        return [tuple(v for c, v in line if c in (10, 20, 30, 11, 21, 31)) for line in lines]

    def test_open_and_closed_3d_polylines(self):
        a, b, c = (("%s.0000" % x for x in p) for p in (self.A, self.B, self.C))
        a, b, c = tuple(a), tuple(b), tuple(c)
        self.assertEqual([a + b, b + c], self.ends(self.chain(8, [self.A, self.B, self.C])))
        self.assertEqual([a + b, b + c, c + a],
                         self.ends(self.chain(9, [self.A, self.B, self.C])))
        lines = self.chain(9, [self.A, self.B, self.C])
        self.assertTrue(all(line[:2] == [(0, "3DLINE"), (8, "P")] and len(line) == 8
                            for line in lines))

    def test_spline_fit_3d_polyline_passes_over_control_points(self):
        lines = self.chain(12, [self.A + (16,), self.B + (8,), self.C + (8,)])
        self.assertEqual(1, len(lines))
        lines = self.chain(8, [self.A + (16,), self.B + (8,), self.C + (8,)])
        self.assertEqual(2, len(lines))

    def test_release_26_reduces_a_spline_fit_polyline_to_its_frame(self):
        groups = [(0, "POLYLINE"), (5, "10"), (8, "0"), (66, "1"), (70, "5")]
        groups += [(0, "VERTEX"), (5, "11"), (10, "1"), (20, "1"), (30, "3.5"), (70, "16")]
        groups += [(0, "VERTEX"), (5, "12"), (10, "2"), (20, "2"), (30, "0"), (70, "8")]
        groups += [(0, "SEQEND"), (5, "13"), (8, "0")]
        got = create_entities(model_of(entities(*groups), v26=True))
        self.assertEqual([[(0, "POLYLINE"), (8, "0"), (66, "1"), (70, "1")],
                          [(0, "VERTEX"), (5, "11"), (10, "1"), (20, "1"), (38, "3.5"),
                           (70, "16")],
                          [(0, "SEQEND"), (8, "0")]], got)
        got = create_entities(model_of(entities(*groups)))
        self.assertEqual(4, len(got))
        self.assertEqual((70, "5"), got[0][-1])


class Sections(unittest.TestCase):
    def test_header_variables(self):
        text = dxf((0, "SECTION"), (2, "HEADER"),
                   (9, "$INSBASE"), (10, "1"), (20, "2"), (30, "3"),
                   (9, "$VIEWDIR"), (10, "0"), (20, "0"), (30, "1"),
                   (9, "$UCSORG"), (10, "4"), (20, "5"), (30, "6"),
                   (9, "$SPLFRAME"), (70, "0"),
                   (0, "ENDSEC"), (0, "EOF"))
        for v26, kept_splframe in ((False, True), (True, False)):
            with self.subTest(v26=v26):
                model = model_of(text, v26)
                create = [(i.code, i.value) for i in model.create]
                dele = [(i.code, i.value) for i in model.dele]
                self.assertIn((9, "$INSBASE"), create)
                self.assertNotIn((30, "3"), create)
                self.assertIn((30, "1"), create)
                self.assertEqual([(9, "$UCSORG"), (10, "4"), (20, "5"), (30, "6")],
                                 dele[3:7])
                self.assertEqual(kept_splframe, (9, "$SPLFRAME") in create)
                self.assertEqual(not kept_splframe, (9, "$SPLFRAME") in dele)

    def test_removed_and_kept_tables(self):
        vport = [(0, "TABLE"), (2, "VPORT"), (70, "1"), (0, "VPORT"), (2, "*ACTIVE"),
                 (0, "ENDTAB")]
        ltype = [(0, "TABLE"), (2, "LTYPE"), (70, "1"), (0, "LTYPE"), (2, "CONTINUOUS"),
                 (0, "ENDTAB")]
        model = model_of(dxf((0, "SECTION"), (2, "TABLES"), *vport, *ltype, (0, "ENDSEC"),
                             (0, "EOF")))
        create = [(i.code, i.value) for i in model.create]
        dele = [(i.code, i.value) for i in model.dele]
        self.assertEqual([(0, "SECTION"), (2, "TABLES")] + ltype + [(0, "ENDSEC")],
                         create[1:-1])
        self.assertEqual([(0, "SECTION"), (2, "TABLES")] + vport + [(0, "ENDSEC")],
                         dele[1:-1])

    def test_unknown_entity_goes_whole_to_the_del_file(self):
        groups = [(0, "LWPOLYLINE"), (5, "2A"), (8, "0"), (90, "2")]
        model = model_of(entities(*groups))
        self.assertEqual(groups, [(i.code, i.value) for i in model.dele[3:7]])
        self.assertEqual([], create_entities(model))


class Comparison(unittest.TestCase):
    """The comparison must notice a fault and name the entity."""

    def setUp(self):
        tags, binary = ct.read_translate_tags(SAMPLE)
        self.model = ct.Model(tags, binary)
        self.model.run()
        self.good = [(i.code, i.value) for i in self.model.create]

    def test_faithful_output_passes(self):
        self.assertEqual([], ct.compare(self.model.create, self.good, "CREATE", "house"))

    def faults(self):
        circle = self.good.index((0, "CIRCLE"))
        elevation = next(i for i in range(circle, len(self.good)) if self.good[i][0] == 38)
        yield "elevation lost", self.good[:elevation] + self.good[elevation + 1:], "CIRCLE"
        moved = list(self.good)
        moved[elevation] = (38, "0.7")
        yield "elevation changed", moved, "CIRCLE"
        handle = list(self.good)
        handle.insert(circle + 1, (5, "2F"))
        yield "handle kept", handle, "CIRCLE"
        face = self.good.index((0, "3DFACE"))
        after = next(i for i in range(face + 1, len(self.good)) if self.good[i][0] == 0)
        yield "a face missing", self.good[:face] + self.good[after:], "3DFACE"

    def test_faults_are_reported_with_the_entity(self):
        for name, actual, entity in self.faults():
            with self.subTest(name):
                problems = ct.compare(self.model.create, actual, "CREATE", "house")
                problems += ct.forbidden_groups(actual, "house")
                self.assertTrue(problems)
                self.assertIn(entity, problems[0])


class BinaryConverter(unittest.TestCase):
    def test_binary_form_reads_back_as_the_ascii_groups(self):
        with open(SAMPLE, encoding="latin-1") as sample:
            text = sample.read()
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "house.dxf")
            with open(path, "wb") as out:
                out.write(to_binary.convert(text, drop_comments=True))
            binary_tags, binary = ct.read_translate_tags(path)
        ascii_tags = [(c, v) for _, c, v in to_binary.ascii_groups(text) if c != 999]
        self.assertTrue(binary)
        self.assertEqual(len(ascii_tags), len(binary_tags))
        for (code, value), (bcode, bvalue) in zip(ascii_tags, binary_tags):
            self.assertEqual(code, bcode)
            if ct.is_real_code(code):
                self.assertEqual("%.4f" % float(value), bvalue)
            elif ct.is_int_code(code):
                self.assertEqual(int(value), int(bvalue))
            else:
                self.assertEqual(value, bvalue)

    def test_wide_codes_are_left_out_of_both_forms(self):
        text = entities((0, "LINE"), (8, "0"), (1001, "APP"), (1070, "7"), (10, "1"))
        twin = to_binary.ascii_twin(text, drop_wide_codes=True)
        self.assertEqual(entities((0, "LINE"), (8, "0"), (10, "1")), twin)
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "line.dxf")
            with open(path, "wb") as out:
                out.write(to_binary.convert(text, drop_wide_codes=True))
            tags, binary = ct.read_translate_tags(path)
        self.assertTrue(binary)
        self.assertEqual([(0, "LINE"), (8, "0"), (10, "1.0000")], tags[2:5])

    def test_groups_the_layout_cannot_carry(self):
        for groups, reason in (([(999, "note")], "one byte"), ([(10, "x")], "not a real"),
                               ([(70, "70000")], "16 bits")):
            with self.subTest(reason):
                with self.assertRaisesRegex(to_binary.CannotConvert, reason):
                    to_binary.convert(entities((0, "POINT"), *groups))


class KnownFailures(unittest.TestCase):
    """The table excuses the failures it lists and tells when one passes."""

    def setUp(self):
        # What the checks print goes to the test's own buffer.
        self.printed = io.StringIO()
        redirect = contextlib.redirect_stdout(self.printed)
        redirect.__enter__()
        self.addCleanup(redirect.__exit__, None, None, None)

    def failures(self):
        expect = later_expectations.Expect(fails={"picture": "waits", "binary": "waits too"})
        failures = run_acceptance.Failures(expect)
        failures.check = "picture"
        return failures

    def test_listed_failures_are_excused_and_others_count(self):
        failures = self.failures()
        failures.examine("picture", "ezdxf")
        failures.add("plan: keeps 0.5")
        failures.add("plan: CREATE: table APPID", kind="ezdxf")
        self.assertEqual(["plan: CREATE: table APPID"], failures.messages)
        self.assertEqual(["plan: keeps 0.5"], failures.excused["picture"])
        self.assertEqual([], failures.unexpected_passes())

    def test_a_listed_check_that_passes_is_told(self):
        failures = self.failures()
        failures.examine("picture", "completes")
        self.assertEqual(["picture"], failures.unexpected_passes())
        self.assertIn("XPASS picture", run_acceptance.outcome_of("plan", "picture", failures))
        self.assertIn("XPASS: plan: picture check: picture passes", self.printed.getvalue())

    def test_a_binary_twin_files_its_failures_under_binary(self):
        failures = self.failures()
        failures.check = "ezdxf"
        failures.as_check("binary").add("twin: CREATE: table APPID", kind="ezdxf")
        self.assertEqual(["twin: CREATE: table APPID"], failures.excused["binary"])
        self.assertEqual([], failures.messages)


def later_drawing(version, *sections):
    header = [(0, "SECTION"), (2, "HEADER"), (9, "$ACADVER"), (1, version), (0, "ENDSEC")]
    groups = list(header)
    for name, body in sections:
        groups += [(0, "SECTION"), (2, name)] + list(body) + [(0, "ENDSEC")]
    return groups + [(0, "EOF")]


def kept_and_taken_out(produced):
    kept = [t for t in produced if isinstance(t, tuple)]
    taken_out = [(t.code, t.value) for t in produced if isinstance(t, later_model.Diverted)]
    return kept, taken_out


class LaterRelease(unittest.TestCase):
    def test_release_told_by_version_or_subclass_markers(self):
        cases = [(dxf((0, "SECTION"), (2, "HEADER"), (9, "$ACADVER"), (1, "AC1015")), True),
                 (dxf((0, "SECTION"), (2, "HEADER"), (9, "$ACADVER"), (1, "AC1006"),
                      (100, "AcDbEntity")), False),
                 (dxf((0, "SECTION"), (2, "ENTITIES"), (0, "LINE"), (100, "AcDbEntity")), True),
                 (dxf((0, "SECTION"), (2, "ENTITIES"), (0, "VERTEX"), (71, "100")), False)]
        for text, later in cases:
            with self.subTest(text):
                self.assertEqual(later, later_model.is_later_ascii(text.encode("latin-1")))

    def test_names_clean_unique_and_the_same_everywhere(self):
        names = later_model.NameMap(later_model.Encoding("AC1015", "ANSI_1252"))
        self.assertEqual("WALLS_1", names.map("layer", "Walls 1"))
        self.assertEqual("WALLS_1_1", names.map("layer", "WALLS_1"))
        self.assertEqual("WALLS_1", names.map("layer", "walls 1"))
        self.assertEqual("STRASSE", names.map("layer", "Stra\xdfe"))
        self.assertEqual("*D3", names.map("block", "*d3"))
        self.assertEqual("*U1", names.map("block", "*T5"))
        self.assertEqual("WALLS_1", names.map("view", "Walls 1"))  # a space of its own
        self.assertEqual([("layer", "Walls 1", "WALLS_1"), ("layer", "WALLS_1", "WALLS_1_1"),
                          ("layer", "walls 1", "WALLS_1"), ("layer", "Stra\xdfe", "STRASSE"),
                          ("block", "*d3", "*D3"), ("block", "*T5", "*U1"),
                          ("view", "Walls 1", "WALLS_1")], names.renamings)

    def test_texts_in_windows_1252_with_the_sign_codes(self):
        utf8 = later_model.Encoding("AC1021", "")
        raw = "5\u00b0 \u00b1 \u2300 \u03c0 caf\u00e9".encode("utf-8").decode("latin-1")
        self.assertEqual("5%%d %%p %%c ? caf\xe9", later_model.encode_text(utf8.decode(raw)))
        self.assertEqual("%%d ?", later_model.encode_text(utf8.decode("\\U+00B0 \\U+D800")))

    def test_walk_takes_out_what_release_10_lacks(self):
        produced = later_model.release10_form(later_drawing(
            "AC1015",
            ("CLASSES", [(0, "CLASS"), (1, "X")]),
            ("TABLES", [(0, "TABLE"), (2, "APPID"), (0, "APPID"), (2, "ACAD"), (0, "ENDTAB"),
                        (0, "TABLE"), (2, "LAYER"), (5, "2"), (100, "AcDbSymbolTable"), (70, "1"),
                        (0, "LAYER"), (2, "Walls"), (370, "-3"), (0, "ENDTAB")]),
            ("ENTITIES", [(0, "XLINE"), (8, "0"), (0, "LINE"), (67, "1"), (8, "0"),
                          (0, "POINT"), (8, "Walls"), (102, "{ACAD_REACTORS"), (330, "1F"),
                          (102, "}"), (10, "1.0")])))
        kept, taken_out = kept_and_taken_out(produced)
        self.assertEqual(later_drawing(
            "AC1006",
            ("CLASSES", [(0, "CLASS"), (1, "X")]),
            ("TABLES", [(0, "TABLE"), (2, "LAYER"), (70, "1"), (0, "LAYER"), (2, "WALLS"),
                        (0, "ENDTAB")]),
            ("ENTITIES", [(0, "POINT"), (8, "WALLS"), (10, "1.0")])), kept)
        self.assertEqual([(0, "TABLE"), (2, "APPID"), (0, "APPID"), (2, "ACAD"), (0, "ENDTAB"),
                          (999, "renamed layer 'Walls' to 'WALLS'"), (0, "XLINE"),
                          (8, "0"), (0, "LINE"), (67, "1"), (8, "0")], taken_out)

    def test_units_the_conversions_rebuild_are_left_open(self):
        produced = later_model.release10_form(later_drawing("AC1015", ("ENTITIES", [
            (0, "CIRCLE"), (8, "0"), (210, "0.0"), (220, "0.0"), (230, "-1.0"),
            (0, "LINE"), (8, "0"), (210, "0.0"), (220, "1.0"), (230, "0.0"),
            (0, "POLYLINE"), (8, "0"), (70, "64"), (0, "VERTEX"), (8, "0"), (0, "SEQEND"),
            (0, "LWPOLYLINE"), (8, "0"), (0, "ARC_DIMENSION"), (8, "0"), (0, "DIMENSION"), (8, "0"),
            (70, "38"), (0, "ELLIPSE"), (8, "0")])))
        shapes = ["converted" if isinstance(t, later_model.Converted) else t[1]
                  for t in produced if isinstance(t, later_model.Converted) or
                  isinstance(t, tuple) and t[0] == 0]
        self.assertEqual(["SECTION", "ENDSEC", "SECTION", "converted", "LINE", "converted",
                          "converted", "converted", "converted", "converted", "converted",
                          "converted", "ENDSEC", "EOF"], shapes)


class LaterBinaryLayouts(unittest.TestCase):
    GROUPS = [(0, "LINE"), (5, "2A"), (100, "AcDbEntity"), (8, "0"), (370, "-3"), (10, "1.5"),
              (90, "70000"), (290, "1"), (310, "0A0B"), (1001, "APP"), (1071, "123456")]

    def read_back(self, data, layout):
        from ezdxf.lldxf.tagger import binary_tags_loader
        by_ezdxf = [(t.code, t.value) for t in binary_tags_loader(data)]
        ours = [t for t in later_model.binary_tags(data, layout)]
        return by_ezdxf, ours

    def test_two_byte_codes_hold_every_group(self):
        data = to_binary.convert(dxf(*later_drawing("AC1015", ("ENTITIES", self.GROUPS))),
                                 layout="2-byte")
        by_ezdxf, ours = self.read_back(data, "2-byte")
        for code, value in ((370, -3), (10, 1.5), (90, 70000), (290, 1), (310, b"\x0a\x0b"),
                            (1071, 123456)):
            self.assertIn((code, value), by_ezdxf)
        for code, text in ((370, "-3"), (10, "1.5"), (90, "70000"), (290, "1"), (310, "0A0B"),
                           (1071, "123456")):
            self.assertIn((code, text), ours)

    def test_release_12_layout_escapes_wide_codes_and_lacks_later_ones(self):
        text = dxf(*later_drawing("AC1009", ("ENTITIES", self.GROUPS)))
        with self.assertRaisesRegex(to_binary.CannotConvert, "no group code 100"):
            to_binary.convert(text, layout="1-byte")
        data = to_binary.convert(text, layout="1-byte", drop_wide_codes=True)
        by_ezdxf, ours = self.read_back(data, "1-byte")
        entity = by_ezdxf[by_ezdxf.index((0, "LINE")):by_ezdxf.index((0, "LINE")) + 6]
        self.assertEqual([(0, "LINE"), (5, "2A"), (8, "0"), (10, 1.5), (1001, "APP"),
                          (1071, 123456)], entity)
        self.assertIn((1071, "123456"), ours)


if __name__ == "__main__":
    if ct.ascii_tags_loader is None:
        print("SKIP: ezdxf is not installed (Debian package python3-ezdxf)")
        sys.exit(77)
    unittest.main()
