#!/usr/bin/env python3
"""Whole runs of batch mode, the standard streams and the JSON report.

usage: batch_test.py TRAVO CORPUS_DIR

Each check builds its folders in a scratch folder of its own, links the
public drawings it needs there (they are never copied or changed), runs the
binary and compares what it made with single-file runs byte for byte.
"""
import gzip
import json
import os
import re
import subprocess
import sys
import tempfile
import unittest

TRAVO = None
CORPUS = None

# A drawing that ends inside its ENTITIES section.
BROKEN = b"  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n  8\n0\n 10\n1.0\n"

RUN_FIELDS = {"translate", "create", "noncompatible", "input", "switches", "outcome", "message", "seconds",
              "entities", "removed_tables", "removed_sections", "removed_header_variables", "renamed"}
TALLY_FIELDS = {"to_create", "to_noncompatible", "converted", "dropped", "became"}
OUTCOMES = {"completed", "stopped", "incomplete", "interrupted", "refused"}


FIXTURE_LATER_TAKEOUTS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "fixtures", "report",
                                      "later_takeouts.dxf")


def corpus(name):
    return os.path.join(CORPUS, name)


def run(args, cwd, stdin=None):
    return subprocess.run([TRAVO] + args, cwd=cwd, input=stdin, capture_output=True, timeout=120)


def read(path):
    with open(path, "rb") as f:
        return f.read()


def link(target, path):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    os.symlink(target, path)


def single_run(source, switches, scratch):
    """The CREATE and non-compatible files of a run on `source` alone."""
    folder = tempfile.mkdtemp(dir=scratch)
    result = run(switches + [source, "single.dxf"], folder)
    create = os.path.join(folder, "single.dxf")
    noncompatible = os.path.join(folder, "single.del")
    return (result.returncode, read(create) if os.path.exists(create) else None,
            read(noncompatible) if os.path.exists(noncompatible) else None)


def section_entities(path):
    """Group 0 values of the BLOCKS and ENTITIES sections of an ASCII file."""
    lines = read(path).decode("latin-1").replace("\r\n", "\n").split("\n")
    names, section, i = [], None, 0
    while i + 1 < len(lines):
        code, value = lines[i].strip(), lines[i + 1]
        i += 2
        if code == "2" and section == "":
            section = value
        elif code == "0" and value == "SECTION":
            section = ""
        elif code == "0" and value == "ENDSEC":
            section = None
        elif code == "0" and section in ("BLOCKS", "ENTITIES"):
            names.append(value)
    return names


def entity_counts(path):
    """How many entities of each type a file's BLOCKS and ENTITIES sections hold."""
    counts = {}
    for name in section_entities(path):
        counts[name] = counts.get(name, 0) + 1
    return counts


def report_file_counts(entry):
    """What a run of the report says reached the CREATE and the non-compatible
    file, by entity type: those that reached the CREATE file as themselves and
    those that conversions wrote; those moved whole."""
    create, noncompatible = {}, {}
    for name, tally in entry["entities"].items():
        if tally["to_create"]:
            create[name] = create.get(name, 0) + tally["to_create"]
        for made, n in tally["became"].items():
            create[made] = create.get(made, 0) + n
        if tally["to_noncompatible"]:
            noncompatible[name] = noncompatible.get(name, 0) + tally["to_noncompatible"]
    return create, noncompatible


class BatchTree(unittest.TestCase):
    """A folder tree of mixed releases, a broken drawing and an output that cannot be written."""

    @classmethod
    def setUpClass(cls):
        cls.scratch = tempfile.mkdtemp(prefix="travo-batch-")
        tree = os.path.join(cls.scratch, "tree")
        cls.inputs = {
            "r10_bourke_3d_entities.dxf": "r10_bourke_3d_entities.dxf",
            "bin_r12_ezdxf.dxf": "bin_r12_ezdxf.dxf",
            "sub/r12_ezdxf_ascii.dxf": "r12_ezdxf_ascii.dxf",
            "sub/deeper/R11_LIBREDWG.DXF": "r11_libredwg_entities_3d.dxf",
            "sub/deeper/later.dxf": "bin_r2000_ezdxf.dxf",
            "sub/r10_spline.dxf": "r10_trimesh_spline_1.dxf",
            "sub/blocked.dxf": "r10_libdxf_all_entities.dxf",
        }
        for below, name in cls.inputs.items():
            link(corpus(name), os.path.join(tree, below))
        with open(os.path.join(tree, "sub", "broken.dxf"), "wb") as f:
            f.write(BROKEN)
        with open(os.path.join(tree, "notes.txt"), "w") as f:
            f.write("not a drawing\n")
        cls.out = os.path.join(cls.scratch, "out")
        # A folder where the CREATE file would go: that output cannot be written.
        os.makedirs(os.path.join(cls.out, "sub", "blocked.dxf"))
        cls.result = run(["--out-dir", "out", "--recursive", "--jobs", "3", "--report", "report.json", "tree"],
                         cls.scratch)
        cls.lines = cls.result.stdout.decode().splitlines()
        with open(os.path.join(cls.scratch, "report.json")) as f:
            cls.report = json.load(f)

    def test_status_and_summary(self):
        self.assertEqual(2, self.result.returncode)
        self.assertEqual("8 drawings: 6 completed, 2 not completed, 0 not started", self.lines[-1].rsplit(",", 1)[0])

    def test_one_line_per_drawing(self):
        for below in list(self.inputs) + ["sub/broken.dxf"]:
            shown = [line for line in self.lines if line.startswith(os.path.join("tree", below) + ": ")]
            self.assertEqual(1, len(shown), below)
        self.assertFalse(any("notes.txt" in line for line in self.lines))

    def test_outputs_equal_single_runs(self):
        for below, name in self.inputs.items():
            if below == "sub/blocked.dxf":
                continue
            status, create, noncompatible = single_run(corpus(name), [], self.scratch)
            self.assertEqual(0, status, below)
            self.assertEqual(create, read(os.path.join(self.out, below)), below)
            self.assertEqual(noncompatible, read(os.path.join(self.out, below[:-3] + "del")), below)

    def test_failed_drawings(self):
        failed = {run["translate"]: run for run in self.report["runs"] if run["outcome"] != "completed"}
        self.assertEqual({"tree/sub/blocked.dxf", "tree/sub/broken.dxf"}, set(failed))
        self.assertEqual("Cannot access CREATE file", failed["tree/sub/blocked.dxf"]["message"])
        self.assertEqual("stopped", failed["tree/sub/blocked.dxf"]["outcome"])
        self.assertEqual("incomplete", failed["tree/sub/broken.dxf"]["outcome"])
        self.assertFalse(os.path.exists(os.path.join(self.out, "REL_9.DXF")))

    def test_one_log_in_the_output_folder(self):
        log = read(os.path.join(self.out, "travo.log")).decode()
        self.assertEqual(6, log.count("translated from"))
        self.assertEqual(2, log.count("ERROR"))
        self.assertEqual(1, log.count("TRANSLATION LOG"))

    def test_report_counts_match_the_files(self):
        for entry in self.report["runs"]:
            if entry["outcome"] != "completed":
                continue
            create, noncompatible = report_file_counts(entry)
            self.assertEqual(entity_counts(os.path.join(self.scratch, entry["create"])), create,
                             entry["translate"])
            self.assertEqual(entity_counts(os.path.join(self.scratch, entry["noncompatible"])), noncompatible,
                             entry["translate"])

    def test_report_input(self):
        runs = {run["translate"]: run for run in self.report["runs"]}
        self.assertEqual({"release": "AC1009", "format": "binary"}, runs["tree/bin_r12_ezdxf.dxf"]["input"])
        self.assertEqual("ASCII", runs["tree/r10_bourke_3d_entities.dxf"]["input"]["format"])
        self.assertEqual({"release": "AC1015", "format": "binary"}, runs["tree/sub/deeper/later.dxf"]["input"])


class BatchRefusals(unittest.TestCase):
    def setUp(self):
        self.scratch = tempfile.mkdtemp(prefix="travo-batch-")

    def test_two_inputs_with_one_output_name_start_nothing(self):
        link(corpus("r12_ezdxf_ascii.dxf"), os.path.join(self.scratch, "a", "plan.dxf"))
        link(corpus("bin_r12_ezdxf.dxf"), os.path.join(self.scratch, "b", "plan.dxf"))
        link(corpus("bin_r12_ezdxf.dxf"), os.path.join(self.scratch, "c", "plan.DXF"))
        cases = [(["a/plan.dxf", "b/plan.dxf"], "a/plan.dxf and b/plan.dxf both make out/plan.dxf."),
                 (["a", "c"], "a/plan.dxf and c/plan.DXF both make out/plan.del."),
                 (["a/plan.dxf", "./a/plan.dxf"], "a/plan.dxf and ./a/plan.dxf both make out/plan.dxf.")]
        for names, error in cases:
            result = run(["--out-dir", "out"] + names, self.scratch)
            self.assertEqual(1, result.returncode, names)
            self.assertEqual("ERROR - " + error + "\n", result.stdout.decode(), names)
            self.assertFalse(os.path.exists(os.path.join(self.scratch, "out")), names)
        # Without a non-compatible file the names of .del files cannot clash.
        self.assertEqual(0, run(["--out-dir", "out", "/D", "a", "c"], self.scratch).returncode)

    def test_an_output_over_an_input_is_refused(self):
        drawing = os.path.join(self.scratch, "plan.dxf")
        with open(corpus("r12_ezdxf_ascii.dxf"), "rb") as f, open(drawing, "wb") as out:
            out.write(f.read())
        before = read(drawing)
        result = run(["--out-dir", ".", "plan.dxf"], self.scratch)
        self.assertEqual(2, result.returncode)
        self.assertIn("plan.dxf: refused (CREATE file is a drawing of the batch.)", result.stdout.decode())
        self.assertEqual(before, read(drawing))

    def test_usage_errors(self):
        for args, error in [(["--out-dir", "out"], "No drawings to translate."),
                            (["--out-dir", "out", "--jobs", "0", "x.dxf"], "--jobs needs a number from 1 to 256."),
                            (["--out-dir"], "--out-dir needs a name."),
                            (["--out-dir", "out", "--del", "x.del", "x.dxf"], "--del cannot be used with --out-dir."),
                            (["--out-dir", "out", "-"], "Standard input cannot be a drawing of a batch."),
                            (["--bogus", "x.dxf", "y.dxf"], "Unknown option --bogus.")]:
            result = run(args, self.scratch)
            self.assertEqual(1, result.returncode, args)
            self.assertIn("ERROR - " + error, result.stdout.decode(), args)


class StandardStreams(unittest.TestCase):
    def setUp(self):
        self.scratch = tempfile.mkdtemp(prefix="travo-streams-")

    def test_gzip_pipe_in_and_out(self):
        for name in ["r12_ezdxf_ascii.dxf", "bin_r12_ezdxf.dxf", "r10_bourke_3d_entities.dxf"]:
            packed = gzip.compress(read(corpus(name)))
            result = subprocess.run(f"gzip -dc | '{TRAVO}' - - /D", shell=True, input=packed, cwd=self.scratch,
                                    capture_output=True, timeout=60)
            self.assertEqual(0, result.returncode, name)
            status, create, _ = single_run(corpus(name), ["/D"], self.scratch)
            self.assertEqual(create, result.stdout, name)
            self.assertIn(b"TRAVO translation COMPLETE", result.stderr)
            self.assertNotIn(b"\x1b[", result.stderr)

    def test_del_file_named_for_standard_output(self):
        result = run(["-", "-", "--del", "plan9.del"], self.scratch, stdin=read(corpus("r10_libdxf_all_entities.dxf")))
        self.assertEqual(0, result.returncode)
        _, create, noncompatible = single_run(corpus("r10_libdxf_all_entities.dxf"), [], self.scratch)
        self.assertEqual(create, result.stdout)
        self.assertEqual(noncompatible, read(os.path.join(self.scratch, "plan9.del")))

    def test_standard_output_without_a_del_name_is_refused(self):
        result = run(["-", "-"], self.scratch, stdin=read(corpus("r12_ezdxf_ascii.dxf")))
        self.assertEqual(1, result.returncode)
        self.assertEqual(b"", result.stdout)
        self.assertIn(b"ERROR - A CREATE file on standard output needs --del FILE or /D.", result.stderr)


class LaterReport(unittest.TestCase):
    """A later drawing whose walk takes out and converts entities itself: the
    report read back against the files."""

    def test_counts_match_the_files(self):
        scratch = tempfile.mkdtemp(prefix="travo-report-")
        result = run([FIXTURE_LATER_TAKEOUTS, "plan.dxf", "--report", "r.json"], scratch)
        self.assertEqual(0, result.returncode, result.stdout)
        with open(os.path.join(scratch, "r.json")) as f:
            entry = json.load(f)["runs"][0]
        create, noncompatible = report_file_counts(entry)
        self.assertEqual(entity_counts(os.path.join(scratch, "plan.dxf")), create)
        self.assertEqual(entity_counts(os.path.join(scratch, "plan.del")), noncompatible)
        entities = entry["entities"]
        self.assertEqual(1, entities["XLINE"]["to_noncompatible"])
        self.assertEqual(1, entities["LINE"]["to_noncompatible"])  # the paper-space one
        self.assertEqual(1, entities["ELLIPSE"]["converted"])
        self.assertEqual(1, entities["ELLIPSE"]["became"]["POLYLINE"])
        self.assertEqual({"TEXT": 3}, entities["MTEXT"]["became"])
        self.assertNotIn("POLYLINE", entities)
        self.assertNotIn("TEXT", entities)
        self.assertEqual(["APPID"], entry["removed_tables"])
        self.assertEqual(["OBJECTS"], entry["removed_sections"])
        self.assertEqual(["$DWGCODEPAGE"], entry["removed_header_variables"])


class ReportSchema(unittest.TestCase):
    """The report's fields and their types, which readers of the report rely on."""

    def test_fields_of_a_single_run(self):
        scratch = tempfile.mkdtemp(prefix="travo-report-")
        result = run(["/V26", corpus("r10_libdxf_all_entities.dxf"), "plan.dxf", "--report", "r.json"], scratch)
        self.assertEqual(0, result.returncode)
        with open(os.path.join(scratch, "r.json")) as f:
            report = json.load(f)
        self.assertEqual({"travo_version", "runs"}, set(report))
        self.assertRegex(report["travo_version"], r"^\d+\.\d+")
        self.assertEqual(1, len(report["runs"]))
        entry = report["runs"][0]
        self.assertEqual(RUN_FIELDS, set(entry))
        self.assertEqual("completed", entry["outcome"])
        self.assertEqual(["/V26"], entry["switches"])
        self.assertEqual({"release", "format"}, set(entry["input"]))
        self.assertIn(entry["input"]["format"], {"ASCII", "binary"})
        self.assertIn(entry["outcome"], OUTCOMES)
        self.assertIsInstance(entry["seconds"], float)
        self.assertTrue(entry["entities"])
        for tally in entry["entities"].values():
            self.assertEqual(TALLY_FIELDS, set(tally))
            for field in TALLY_FIELDS - {"became"}:
                self.assertIsInstance(tally[field], int)
        for field in ["removed_tables", "removed_sections", "removed_header_variables"]:
            self.assertTrue(all(isinstance(name, str) for name in entry[field]))
        self.assertIn("$HANDLING", entry["removed_header_variables"])
        self.assertIsInstance(entry["renamed"], list)

    def test_no_report_unless_asked(self):
        scratch = tempfile.mkdtemp(prefix="travo-report-")
        run([corpus("r12_ezdxf_ascii.dxf"), "plan.dxf"], scratch)
        self.assertEqual(sorted(["plan.dxf", "plan.del", "travo.log"]), sorted(os.listdir(scratch)))


if __name__ == "__main__":
    TRAVO, CORPUS = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    unittest.main(argv=sys.argv[:1] + sys.argv[3:], verbosity=2)
