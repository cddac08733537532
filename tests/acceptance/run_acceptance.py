#!/usr/bin/python3
"""Acceptance of the translator on real drawings, checked by independent readers.

Each drawing is translated by the travo program, in a fresh working folder,
under the default switches, under /V26 and under /D. What the run must give
is worked out from the TRANSLATE file alone (check_translation.py): either a
completed run whose CREATE and .del files hold the expected translation, or
a stop with the message the input calls for. The checks:

  ezdxf     the translation, entity by entity, read back with ezdxf's tag
            loader; the CREATE file also loads in ezdxf's drawing loader.
  dxflib    dxflib counts the entities of each type in the CREATE file;
            the counts equal those the translation should give.
  librecad  LibreCAD's dxf2pdf renders the CREATE file; pdftoppm turns the
            PDF into a picture that is not blank.
  binary    the drawing converted to binary DXF (to_binary.py) translates to
            the same drawing as its ASCII form, up to the 4 decimals of
            binary reals, and passes the ezdxf check itself.

Usage:
  run_acceptance.py --travo PROGRAM [--check NAME]... [--dxflib-count PROGRAM]
                    [--keep DIR] DRAWING...

Without --check every check runs. Exit status 0 when all pass, 1 on a
failure, 77 when a reader that a check needs is missing (nothing failed).
"""

import argparse
import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import check_translation as ct  # noqa: E402
import later_model  # noqa: E402
import to_binary  # noqa: E402

SKIP = 77
CHECKS = ("ezdxf", "dxflib", "librecad", "binary")
MODES = (("default", []), ("/V26", ["/V26"]), ("/D", ["/D"]))
RUN_TIMEOUT = 300
RENDER_TIMEOUT = 120
# Entity types that dxflib decodes itself (the others it only sees by name).
DXFLIB_DECODES = {"LINE", "POINT", "CIRCLE", "ARC", "POLYLINE", "VERTEX", "INSERT",
                  "TRACE", "3DFACE", "SOLID", "TEXT", "ATTRIB", "DIMENSION"}
# Entity types that LibreCAD draws, for the test that a render is not blank.
DRAWN_TYPES = {"LINE", "CIRCLE", "ARC", "POLYLINE", "TEXT", "SOLID", "TRACE", "INSERT"}


class Skipped(Exception):
    pass


class Failures:
    def __init__(self):
        self.messages = []

    def add(self, message):
        self.messages.append(message)
        print("FAIL: " + message, flush=True)

    def extend(self, messages):
        for message in messages:
            self.add(message)


def note(message):
    print("note: " + message, flush=True)


class Run:
    """One translation in a fresh working folder."""

    def __init__(self, travo, drawing, switches, keep=None, label=None):
        self.folder = tempfile.mkdtemp(prefix="travo-acceptance-", dir=keep)
        # The drawing is used in place: the TRANSLATE name is a link to it.
        # Names are upper case, so that the program finds them whichever
        # letter case it opens them in.
        os.symlink(os.path.abspath(drawing), os.path.join(self.folder, "IN.DXF"))
        self.keep = keep
        argv = [os.path.abspath(travo), "IN.DXF", "OUT.DXF"] + switches
        try:
            done = subprocess.run(argv, cwd=self.folder, stdin=subprocess.DEVNULL,
                                  stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                                  timeout=RUN_TIMEOUT)
            self.status = done.returncode
            self.console = done.stdout.decode("latin-1")
        except subprocess.TimeoutExpired:
            self.status = None
            self.console = "(no end after %d seconds)" % RUN_TIMEOUT
        self.label = label

    def path(self, name):
        """The file of that name in the working folder, letter case ignored."""
        for entry in os.listdir(self.folder):
            if entry.lower() == name.lower():
                return os.path.join(self.folder, entry)
        return None

    def close(self):
        if self.keep is None:
            shutil.rmtree(self.folder, ignore_errors=True)


def check_run(run, outcome, what, failures, mode):
    """Checks status, console, files and log of a run; True when it completed."""
    label = "%s under %s" % (run.label, mode)
    if run.status is None:
        failures.add("%s: the run did not end" % label)
        return False
    kind, detail = outcome
    if kind == "fatal":
        if run.status == 0:
            failures.add("%s: expected a stop with %r, but the run completed" % (label, detail))
        elif "ERROR - " + detail not in run.console:
            failures.add("%s: expected the message %r, console shows %r"
                         % (label, "ERROR - " + detail, run.console.strip()[-300:]))
        return False
    if kind == "open":
        note("%s: %s; the rules leave the result open, only a clean end is checked"
             % (label, detail))
        if run.status != 0 and "ERROR - " not in run.console:
            failures.add("%s: stopped with status %d and no error message" % (label, run.status))
        if run.status == 0:
            for name in ("OUT.DXF", "OUT.del"):
                path = run.path(name)
                try:
                    if path:
                        ct.load_output(path)
                except ct.DXFStructureError as error:
                    note("%s: WARNING: the run completed, but %s is not a valid group"
                         " sequence: %s" % (label, name, str(error).replace("\n", " ")))
        return False
    if run.status != 0:
        failures.add("%s: expected a completed run, got status %d: %r"
                     % (label, run.status, run.console.strip()[-300:]))
        return False
    release = "2.6" if mode == "/V26" else "9"
    if "TRAVO translation COMPLETE" not in run.console or \
            "ready for AutoCAD Release %s processing" % release not in run.console:
        failures.add("%s: no completion message for Release %s on the console" % (label, release))
    if run.path("OUT.DXF") is None:
        failures.add("%s: no CREATE file OUT.DXF" % label)
        return False
    dele = run.path("OUT.del")
    if mode == "/D" and dele is not None:
        failures.add("%s: /D, yet a .del file was written" % label)
    if mode != "/D" and dele is None:
        failures.add("%s: no .del file OUT.del" % label)
    log = run.path("travo.log")
    if log is None:
        failures.add("%s: no travo.log in the working folder" % label)
    elif "translated from" not in open(log, "rb").read().decode("latin-1"):
        failures.add("%s: travo.log has no completion entry" % label)
    return True


def translate_checked(travo, drawing, label, mode, switches, failures, keep, extra=None):
    """Runs one translation and the ezdxf check; returns (run, model) or (run, None)."""
    v26 = mode == "/V26"
    outcome = ct.expected_outcome(drawing, v26)
    run = Run(travo, drawing, switches, keep, label)
    if not check_run(run, outcome, label, failures, mode):
        return run, None
    dele = run.path("OUT.del") if mode != "/D" else None
    try:
        problems, notes, model = ct.check(drawing, run.path("OUT.DXF"), dele, v26=v26,
                                          drawing="%s under %s" % (label, mode))
    except ct.DXFStructureError as error:
        failures.add("%s under %s: an output file is not a valid group sequence: %s"
                     % (label, mode, error))
        return run, None
    for text in notes:
        note("%s under %s: %s" % (label, mode, text))
    failures.extend(problems)
    return run, model


def check_ezdxf(args, drawing, label, failures):
    for mode, switches in MODES:
        run, model = translate_checked(args.travo, drawing, label, mode, switches, failures,
                                       args.keep)
        if model is not None and ezdxf_loads(drawing) is None:
            error = ezdxf_loads(run.path("OUT.DXF"))
            if error:
                failures.add("%s under %s: ezdxf loads the TRANSLATE file but not the"
                             " CREATE file: %s" % (label, mode, error))
        run.close()


def ezdxf_loads(path):
    """None when ezdxf's drawing loader reads the file, else its complaint."""
    import ezdxf
    try:
        ezdxf.readfile(path)
    except Exception as error:  # any complaint of the reader counts
        return str(error) or type(error).__name__
    return None


def dxflib_counts(program, path):
    done = subprocess.run([program, path], stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                          timeout=RUN_TIMEOUT)
    if done.returncode != 0:
        raise RuntimeError(done.stderr.decode("latin-1").strip())
    counts = {"parsed": {}, "raw": {}}
    for line in done.stdout.decode("latin-1").splitlines():
        kind, scope, name, number = line.split(" ", 3)
        counts[kind][(scope, name)] = int(number)
    return counts


def check_dxflib(args, drawing, label, failures):
    if not args.dxflib_count:
        raise Skipped("dxflib_count was not built (Debian package libdxflib-dev missing)")
    # Types that dxflib cannot decode even in the TRANSLATE file are compared
    # by name only.
    undecoded = set()
    tags, binary = ct.read_translate_tags(drawing)
    if not binary:
        source = dxflib_counts(args.dxflib_count, drawing)
        for key, number in source["raw"].items():
            if key[1] in DXFLIB_DECODES and source["parsed"].get(key, 0) != number:
                undecoded.add(key)
    for mode, switches in MODES[:2]:
        run, model = translate_checked(args.travo, drawing, label, mode, switches, Failures(),
                                       args.keep)
        if model is not None:
            compare_counts(args, run, model, undecoded, "%s under %s" % (label, mode), failures)
        run.close()


def compare_counts(args, run, model, undecoded, label, failures):
    try:
        got = dxflib_counts(args.dxflib_count, run.path("OUT.DXF"))
    except (RuntimeError, subprocess.TimeoutExpired) as error:
        failures.add("%s: dxflib cannot read the CREATE file: %s" % (label, error))
        return
    counts = model.counts
    if model.wildcards:
        # The entity conversions rebuilt some units: the counts that dxflib
        # must find are those of the CREATE file as ezdxf reads it.
        counts = entity_counts(ct.load_output(run.path("OUT.DXF")))
    expected = {k: n for k, n in counts.items() if k[1] not in ("BLOCK", "ENDBLK")}
    for key in sorted(set(expected) | set(got["raw"])):
        if expected.get(key, 0) != got["raw"].get(key, 0):
            failures.add("%s: dxflib finds %d %s in the CREATE file's %s, expected %d"
                         % (label, got["raw"].get(key, 0), key[1], key[0], expected.get(key, 0)))
    for key in sorted(expected):
        if key[1] not in DXFLIB_DECODES:
            continue
        if key in undecoded:
            note("%s: dxflib does not decode every %s of the TRANSLATE file's %s either;"
                 " compared by name only" % (label, key[1], key[0]))
            continue
        if got["parsed"].get(key, 0) != expected[key]:
            failures.add("%s: dxflib decodes %d %s in the CREATE file's %s, expected %d"
                         % (label, got["parsed"].get(key, 0), key[1], key[0], expected[key]))


def entity_counts(tags):
    """The entities of each type in the BLOCKS and ENTITIES sections of an
    output file read as tags, by scope."""
    counts = {}
    section = None
    for i, (code, value) in enumerate(tags):
        if code == 2 and i and tags[i - 1] == (0, "SECTION"):
            section = value
        elif code == 0 and value == "ENDSEC":
            section = None
        elif code == 0 and section in ("BLOCKS", "ENTITIES"):
            key = ("blocks" if section == "BLOCKS" else "entities", value)
            counts[key] = counts.get(key, 0) + 1
    return counts


def check_librecad(args, drawing, label, failures):
    librecad = shutil.which("librecad")
    pdftoppm = shutil.which("pdftoppm")
    if not librecad:
        raise Skipped("librecad is not installed (Debian package librecad)")
    if not pdftoppm:
        raise Skipped("pdftoppm is not installed (Debian package poppler-utils)")
    try:
        from PIL import Image
    except ImportError:
        raise Skipped("PIL is not installed (Debian package python3-pil)")
    run, model = translate_checked(args.travo, drawing, label, "default", [], Failures(),
                                   args.keep)
    if model is None:
        note("%s: no completed translation is expected; nothing to render" % label)
        run.close()
        return
    pictures = os.path.join(run.folder, "render")
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    try:
        done = subprocess.run([librecad, "dxf2pdf", "-a", "-t", pictures, "OUT.DXF"],
                              cwd=run.folder, env=env, stdout=subprocess.PIPE,
                              stderr=subprocess.STDOUT, timeout=RENDER_TIMEOUT)
    except subprocess.TimeoutExpired:
        failures.add("%s: LibreCAD dxf2pdf did not finish the CREATE file within %d seconds"
                     % (label, RENDER_TIMEOUT))
        run.close()
        return
    pdf = os.path.join(pictures, "OUT.pdf")
    if done.returncode != 0 or not os.path.exists(pdf):
        failures.add("%s: LibreCAD dxf2pdf made no PDF of the CREATE file (status %d): %s"
                     % (label, done.returncode, done.stdout.decode("latin-1")[-300:]))
        run.close()
        return
    png = os.path.join(pictures, "OUT")
    subprocess.run([pdftoppm, "-png", "-r", "40", "-singlefile", pdf, png], check=True,
                   timeout=RUN_TIMEOUT)
    image = Image.open(png + ".png").convert("L")
    inked = sum(1 for p in image.getdata() if p < 200)
    counts = entity_counts(ct.load_output(run.path("OUT.DXF"))) if model.wildcards else model.counts
    drawn = sum(n for (scope, name), n in counts.items()
                if scope == "entities" and name in DRAWN_TYPES)
    if drawn and inked == 0:
        failures.add("%s: LibreCAD's render of the CREATE file is blank, though it holds"
                     " %d entities that LibreCAD draws" % (label, drawn))
    elif not drawn:
        note("%s: no entity that LibreCAD draws; a blank render (%d inked pixels) is allowed"
             % (label, inked))
    else:
        print("%s: LibreCAD render has %d inked pixels" % (label, inked))
    run.close()


def same_drawing(ascii_tags, binary_tags, label, file_label, failures, limit=20):
    """Compares two output files group by group, reals within 4 decimals."""
    found = 0
    for number, (a, b) in enumerate(zip(ascii_tags, binary_tags), 1):
        if a[0] == b[0] and values_agree(a[0], a[1], b[1]):
            continue
        failures.add("%s: %s of the binary input differs at group %d: ASCII input gives %d=%r,"
                     " binary gives %d=%r" % (label, file_label, number, a[0], a[1], b[0], b[1]))
        found += 1
        if found >= limit or a[0] != b[0]:
            return
    if len(ascii_tags) != len(binary_tags):
        failures.add("%s: %s has %d groups from ASCII input, %d from binary input"
                     % (label, file_label, len(ascii_tags), len(binary_tags)))


def values_agree(code, a, b):
    if later_model.is_number_code(code) and not ct.is_int_code(code):
        try:
            x, y = float(a), float(b)
        except ValueError:
            return a == b
        return abs(x - y) <= 1.0001e-4 + 1e-12 * abs(x)
    if ct.is_real_code(code) or code == 38 or code == 39:
        try:
            x, y = float(a), float(b)
        except ValueError:
            return a == b
        return abs(x - y) <= 1.0001e-4 + 1e-12 * abs(x)
    if ct.is_int_code(code):
        try:
            return int(a) == int(b)
        except ValueError:
            return a == b
    return a == b


def is_binary_dxf(path):
    with open(path, "rb") as source:
        return b" ".join(source.read(80).split(None, 3)[:3])[:18] == ct.BINARY_SENTINEL


def check_binary(args, drawing, label, failures):
    if is_binary_dxf(drawing):
        raise Skipped("%s is binary already; the ezdxf check covers it" % label)
    with open(drawing, "rb") as source:
        text = source.read().decode("latin-1")
    folder = tempfile.mkdtemp(prefix="travo-binary-", dir=args.keep)
    # A drawing of a later release has its twin in the layout its release
    # writes, which holds every code.
    layout = None
    if ct.is_later_drawing(drawing):
        layout = later_model.binary_twin_layout(ct.read_translate_tags_as_read(drawing))
    try:
        binary = to_binary.convert(text, layout=layout)
        ascii_form = drawing
    except to_binary.CannotConvert as reason:
        # Groups whose codes the layout lacks (above 255 in Release 10's:
        # comments, extended data; the later releases' in Release 12's) have
        # no binary form: both forms are then made of the other groups.
        note("%s: %s; comparing the drawing without the groups its binary layout lacks"
             % (label, reason))
        binary = to_binary.convert(text, drop_wide_codes=True, layout=layout)
        ascii_form = os.path.join(folder, "ascii.dxf")
        with open(ascii_form, "w", encoding="latin-1", newline="\n") as out:
            out.write(to_binary.ascii_twin(text, drop_wide_codes=True, layout=layout))
    binary_path = os.path.join(folder, "binary.dxf")
    with open(binary_path, "wb") as out:
        out.write(binary)
    for mode, switches in MODES[:2]:
        ascii_run, ascii_model = translate_checked(args.travo, ascii_form, label, mode,
                                                   switches, failures, args.keep)
        binary_label = label + " (binary)"
        binary_run, binary_model = translate_checked(args.travo, binary_path, binary_label,
                                                     mode, switches, failures, args.keep)
        if ascii_model is not None and binary_model is not None:
            where = "%s under %s" % (binary_label, mode)
            for name, file_label in (("OUT.DXF", "CREATE"), ("OUT.del", ".del")):
                same_drawing(ct.load_output(ascii_run.path(name)),
                             ct.load_output(binary_run.path(name)), where, file_label, failures)
        ascii_run.close()
        binary_run.close()
    if args.keep is None:
        shutil.rmtree(folder, ignore_errors=True)


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--travo", required=True)
    parser.add_argument("--check", action="append", choices=CHECKS)
    parser.add_argument("--dxflib-count")
    parser.add_argument("--keep", help="keep the working folders under this folder")
    parser.add_argument("drawings", nargs="+")
    args = parser.parse_args(argv)
    if ct.ascii_tags_loader is None:
        print("SKIP: ezdxf is not installed (Debian package python3-ezdxf); "
              "every check needs it to work out the expected translation")
        return SKIP
    if not os.path.exists(args.travo):
        print("FAIL: no translator program at %s" % args.travo)
        return 1
    failures = Failures()
    skipped = []
    for drawing in args.drawings:
        label = os.path.basename(drawing)
        for name in args.check or CHECKS:
            try:
                globals()["check_" + name](args, drawing, label, failures)
            except Skipped as reason:
                print("SKIP: %s: %s check: %s" % (label, name, reason))
                skipped.append(name)
            except ct.Unmodelled as reason:
                note("%s: %s" % (label, reason))
    if failures.messages:
        print("%d failure(s)" % len(failures.messages))
        return 1
    if skipped and len(skipped) == len(args.drawings) * len(args.check or CHECKS):
        return SKIP
    print("passed")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
