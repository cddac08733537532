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
  picture   the drawing and its CREATE file drawn at the same extents
            (tools/picture_compare.py), under the default switches and
            /V26: the share of the TRANSLATE file's drawn pixels found
            again in the CREATE file, and the reverse share, reach the
            thresholds of later_expectations.py.

A drawing of Release 11 or later (later_model.py) must complete under
every switch; ezdxf must read its CREATE file without recover mode whether
or not it reads the TRANSLATE file, and LibreCAD must render it under the
default switches and /V26. The checks that later_expectations.py lists as
known to fail for a drawing are reported as XFAIL with the reason and do
not fail the run; such a check that passes is reported as XPASS, so that
the table can be tightened.

Usage:
  run_acceptance.py --travo PROGRAM [--check NAME]... [--dxflib-count PROGRAM]
                    [--keep DIR] [--pictures DIR] DRAWING...

Without --check every check runs; after the checks a line per drawing
sums up each check's outcome. Exit status 0 when all pass (known failures
included), 1 on another failure, 77 when a reader that a check needs is
missing (nothing failed).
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
import later_expectations  # noqa: E402
import later_model  # noqa: E402
import to_binary  # noqa: E402

sys.path.insert(0, os.path.join(HERE, "..", "..", "tools"))
import picture_compare  # noqa: E402

SKIP = 77
CHECKS = ("ezdxf", "dxflib", "librecad", "binary", "picture")
MODES = (("default", []), ("/V26", ["/V26"]), ("/D", ["/D"]))
RUN_TIMEOUT = 300
RENDER_TIMEOUT = 60
# Entity types that dxflib decodes itself (the others it only sees by name).
DXFLIB_DECODES = {"LINE", "POINT", "CIRCLE", "ARC", "POLYLINE", "VERTEX", "INSERT",
                  "TRACE", "3DFACE", "SOLID", "TEXT", "ATTRIB", "DIMENSION"}
# Entity types that LibreCAD draws, for the test that a render is not blank.
DRAWN_TYPES = {"LINE", "CIRCLE", "ARC", "POLYLINE", "TEXT", "SOLID", "TRACE", "INSERT"}


class Skipped(Exception):
    pass


class Failures:
    """The failures of one drawing's checks, the known ones set apart.

    Each failure belongs to a check of later_expectations.py: the one named
    when it is added, or else the check that is running (`check`). A
    failure of a check that the drawing's line of the table lists is
    excused: reported as XFAIL with the reason.
    """

    def __init__(self, expect=None, quiet=False):
        self.expect = expect or later_expectations.Expect()
        # Quiet failures are those of a translation that another check
        # reports: kept, not printed.
        self.quiet = quiet
        self.messages = []
        self.excused = {}
        self.examined = set()
        self.check = None

    def add(self, message, kind=None):
        kind = kind or self.check
        if self.quiet:
            self.messages.append(message)
            return
        if kind in self.expect.fails:
            self.excused.setdefault(kind, []).append(message)
            print("XFAIL (%s: %s): %s" % (kind, self.expect.fails[kind], message), flush=True)
            return
        self.messages.append(message)
        print("FAIL (%s): %s" % (kind, message), flush=True)

    def extend(self, messages):
        for message in messages:
            self.add(message)

    def examine(self, *kinds):
        """Notes that these checks were made, so that a pass can be told."""
        self.examined.update(kinds)

    def as_check(self, kind):
        """A view that files every failure under the check `kind`."""
        return FailuresOfCheck(self, kind)

    def unexpected_passes(self):
        """The listed checks that were made and found nothing."""
        return sorted(k for k in self.expect.fails if k in self.examined and k not in self.excused)


class FailuresOfCheck:
    """Failures.as_check: every failure added goes to one check."""

    def __init__(self, failures, kind):
        self.failures, self.kind = failures, kind

    def add(self, message, kind=None):
        self.failures.add(message, self.kind)

    def extend(self, messages):
        for message in messages:
            self.add(message)

    def examine(self, *kinds):
        self.failures.examine(self.kind)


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
    failures.examine("completes")

    def fail(text):
        failures.add(text, kind="completes")

    label = "%s under %s" % (run.label, mode)
    if run.status is None:
        fail("%s: the run did not end" % label)
        return False
    kind, detail = outcome
    if kind == "fatal":
        if run.status == 0:
            fail("%s: expected a stop with %r, but the run completed" % (label, detail))
        elif "ERROR - " + detail not in run.console:
            fail("%s: expected the message %r, console shows %r"
                 % (label, "ERROR - " + detail, console_end(run)))
        return False
    if kind == "open":
        note("%s: %s; the rules leave the result open, only a clean end is checked"
             % (label, detail))
        if run.status != 0 and "ERROR - " not in run.console:
            fail("%s: stopped with status %d and no error message" % (label, run.status))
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
        fail("%s: expected a completed run, got status %d: %r"
             % (label, run.status, console_end(run)))
        return False
    release = "2.6" if mode == "/V26" else "9"
    if "TRAVO translation COMPLETE" not in run.console or \
            "ready for AutoCAD Release %s processing" % release not in run.console:
        fail("%s: no completion message for Release %s on the console" % (label, release))
    if run.path("OUT.DXF") is None:
        fail("%s: no CREATE file OUT.DXF" % label)
        return False
    dele = run.path("OUT.del")
    if mode == "/D" and dele is not None:
        fail("%s: /D, yet a .del file was written" % label)
    if mode != "/D" and dele is None:
        fail("%s: no .del file OUT.del" % label)
    log = run.path("travo.log")
    if log is None:
        fail("%s: no travo.log in the working folder" % label)
    elif "translated from" not in open(log, "rb").read().decode("latin-1"):
        fail("%s: travo.log has no completion entry" % label)
    return True


def console_end(run):
    """The console's error lines, or its last 300 characters if it has none."""
    errors = [line.strip() for line in run.console.splitlines() if "ERROR - " in line]
    return " ".join(errors) if errors else run.console.strip()[-300:]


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
    later = ct.is_later_drawing(drawing)
    for mode, switches in MODES:
        run, model = translate_checked(args.travo, drawing, label, mode, switches, failures,
                                       args.keep)
        if model is not None and (later or ezdxf_loads(drawing) is None):
            error = ezdxf_loads(run.path("OUT.DXF"))
            if error and later:
                failures.add("%s under %s: ezdxf does not read the CREATE file without its"
                             " recover mode: %s" % (label, mode, error))
            elif error:
                failures.add("%s under %s: ezdxf loads the TRANSLATE file but not the"
                             " CREATE file: %s" % (label, mode, error))
        run.close()


def no_translation(drawing, label, mode, failures):
    """Says why a check has no CREATE file to look at: a failure for a drawing
    of a later release, which must complete, a note for the others."""
    if ct.is_later_drawing(drawing):
        failures.add("%s under %s: the translation did not complete; nothing to check"
                     % (label, mode), kind="completes")
    else:
        note("%s under %s: no completed translation is expected; nothing to check"
             % (label, mode))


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
        run, model = translate_checked(args.travo, drawing, label, mode, switches,
                                       Failures(quiet=True), args.keep)
        if model is not None:
            failures.examine("dxflib")
            compare_counts(args, run, model, undecoded, "%s under %s" % (label, mode), failures)
        else:
            no_translation(drawing, label, mode, failures)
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
        from PIL import Image  # noqa: F401
    except ImportError:
        raise Skipped("PIL is not installed (Debian package python3-pil)")
    modes = MODES[:2] if ct.is_later_drawing(drawing) else MODES[:1]
    for mode, switches in modes:
        run, model = translate_checked(args.travo, drawing, label, mode, switches,
                                       Failures(quiet=True), args.keep)
        if model is None:
            no_translation(drawing, label, mode, failures)
        else:
            failures.examine("librecad")
            render_with_librecad(librecad, pdftoppm, run, model, "%s under %s" % (label, mode),
                                 failures)
        run.close()


def render_with_librecad(librecad, pdftoppm, run, model, label, failures):
    """Renders the run's CREATE file; fails when the picture is blank."""
    from PIL import Image
    pictures = os.path.join(run.folder, "render")
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    try:
        done = subprocess.run([librecad, "dxf2pdf", "-a", "-t", pictures, "OUT.DXF"],
                              cwd=run.folder, env=env, stdout=subprocess.PIPE,
                              stderr=subprocess.STDOUT, timeout=RENDER_TIMEOUT)
    except subprocess.TimeoutExpired:
        failures.add("%s: LibreCAD dxf2pdf did not finish the CREATE file within %d seconds"
                     % (label, RENDER_TIMEOUT))
        return
    pdf = os.path.join(pictures, "OUT.pdf")
    if done.returncode != 0 or not os.path.exists(pdf):
        failures.add("%s: LibreCAD dxf2pdf made no PDF of the CREATE file (status %d): %s"
                     % (label, done.returncode, done.stdout.decode("latin-1")[-300:]))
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
                                                     mode, switches,
                                                     failures.as_check("binary"), args.keep)
        if ascii_model is not None and binary_model is not None:
            failures.examine("binary")
            where = "%s under %s" % (binary_label, mode)
            for name, file_label in (("OUT.DXF", "CREATE"), ("OUT.del", ".del")):
                same_drawing(ct.load_output(ascii_run.path(name)),
                             ct.load_output(binary_run.path(name)), where, file_label, failures)
        ascii_run.close()
        binary_run.close()
    if args.keep is None:
        shutil.rmtree(folder, ignore_errors=True)


def check_picture(args, drawing, label, failures):
    if picture_compare.MISSING is not None:
        raise Skipped(picture_compare.MISSING)
    expect = failures.expect
    for mode, switches in MODES[:2]:
        run, model = translate_checked(args.travo, drawing, label, mode, switches,
                                       Failures(quiet=True), args.keep)
        if model is None:
            no_translation(drawing, label, mode, failures)
        else:
            compare_pictures(args, drawing, run, expect.shares(mode == "/V26"),
                             "%s under %s" % (label, mode), failures)
        run.close()


def compare_pictures(args, drawing, run, thresholds, label, failures):
    """Measures how much of the drawing's picture the run's CREATE file keeps."""
    try:
        comparison, source, target = picture_compare.compare(drawing, run.path("OUT.DXF"))
    except picture_compare.CannotRead as error:
        failures.add("%s: no picture comparison: %s" % (label, error))
        return
    failures.examine("picture")
    print("%s: %s" % (label, comparison.report()), flush=True)
    if args.pictures:
        name = "%s%s.png" % (os.path.splitext(os.path.basename(drawing))[0],
                             "_v26" if "/V26" in label else "")
        picture_compare.write_picture(os.path.join(args.pictures, name), comparison, source,
                                      target, ("TRANSLATE", "CREATE"), with_diff=True)
    kept, reverse = thresholds
    if comparison.kept < kept:
        failures.add("%s: the CREATE file draws again %.4f of the TRANSLATE file's drawn"
                     " pixels, less than the %.2f of the table" % (label, comparison.kept, kept))
    if comparison.added < reverse:
        failures.add("%s: the TRANSLATE file draws %.4f of the CREATE file's drawn pixels,"
                     " less than the %.2f of the table" % (label, comparison.added, reverse))


def summary(label, outcomes):
    """One line per drawing: each check's outcome."""
    return "%s: %s" % (label, ", ".join("%s %s" % pair for pair in outcomes))


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--travo", required=True)
    parser.add_argument("--check", action="append", choices=CHECKS)
    parser.add_argument("--dxflib-count")
    parser.add_argument("--keep", help="keep the working folders under this folder")
    parser.add_argument("--pictures", help="write the picture check's pictures to this folder")
    parser.add_argument("drawings", nargs="+")
    args = parser.parse_args(argv)
    if ct.ascii_tags_loader is None:
        print("SKIP: ezdxf is not installed (Debian package python3-ezdxf); "
              "every check needs it to work out the expected translation")
        return SKIP
    if not os.path.exists(args.travo):
        print("FAIL: no translator program at %s" % args.travo)
        return 1
    if args.pictures:
        os.makedirs(args.pictures, exist_ok=True)
    failed = 0
    skipped = []
    lines = []
    for drawing in args.drawings:
        label = os.path.basename(drawing)
        outcomes = []
        for name in args.check or CHECKS:
            failures = Failures(later_expectations.expectation(drawing))
            failures.check = name
            try:
                globals()["check_" + name](args, drawing, label, failures)
            except Skipped as reason:
                print("SKIP: %s: %s check: %s" % (label, name, reason))
                skipped.append(name)
                outcomes.append((name, "skipped"))
                continue
            except ct.Unmodelled as reason:
                note("%s: %s" % (label, reason))
            outcomes.append((name, outcome_of(label, name, failures)))
            failed += len(failures.messages)
        lines.append(summary(label, outcomes))
    print("\n".join(["", "summary:"] + lines))
    if failed:
        print("%d failure(s)" % failed)
        return 1
    if skipped and len(skipped) == len(args.drawings) * len(args.check or CHECKS):
        return SKIP
    print("passed")
    return 0


def outcome_of(label, name, failures):
    """What a check of one drawing gave, its unexpected passes reported."""
    for kind in failures.unexpected_passes():
        print("XPASS: %s: %s check: %s passes, though later_expectations.py lists it as"
              " failing (%s); take it out of the table" % (label, name, kind,
                                                          failures.expect.fails[kind]))
    words = []
    if failures.messages:
        words.append("FAILED (%d)" % len(failures.messages))
    if failures.excused:
        words.append("XFAIL " + "+".join(sorted(failures.excused)))
    if failures.unexpected_passes():
        words.append("XPASS " + "+".join(failures.unexpected_passes()))
    return " ".join(words) or "passed"


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
