#!/usr/bin/python3
"""Converts an ASCII DXF file to binary DXF in the layout the translator reads.

Layout: the 22-byte sentinel "AutoCAD Binary DXF\\r\\n\\x1a\\0", then the groups
one after another: the group code as one byte (0 to 255), then the value,
typed by the code: 10-59 and 210-239 an IEEE double (8 bytes, little-endian),
60-79 a signed 16-bit integer (little-endian), every other code a string and
its NUL byte. The conversion ends after the EOF group.

With --layout 1-byte or 2-byte the file is written in a layout of the later
releases: 1-byte codes with 255 followed by a 2-byte code above 254 (R11 and
R12), or 2-byte codes (R13 and later); values typed by the code ranges of
the later releases (reals, 16-, 32- and 64-bit integers, 1-byte flags,
binary chunks of a length byte and their bytes, strings).

Usage:
  to_binary.py ASCII_DXF BINARY_DXF [--drop-comments] [--drop-wide-codes]
               [--layout 1-byte|2-byte]

--drop-comments leaves out the 999 comment groups, and --drop-wide-codes
every group whose code does not fit in one byte (comments, extended data
1000 to 1071, the codes of later releases from 256 on); without them such a
file cannot be converted.

Exit status: 0 converted; 3 the file holds groups that the binary layout
cannot carry (a code above 255, a number that does not parse or does not
fit), with the reason on standard error; 2 bad usage or unreadable file.
"""

import struct
import sys

SENTINEL = b"AutoCAD Binary DXF\r\n\x1a\0"
CANNOT_CONVERT = 3


class CannotConvert(Exception):
    pass


def ascii_groups(text):
    """Yields (line number, code, value) for the groups of an ASCII DXF text."""
    lines = text.split("\x1a", 1)[0].replace("\r\n", "\n").split("\n")
    for i in range(0, len(lines) - 1, 2):
        try:
            code = int(lines[i])
        except ValueError:
            raise CannotConvert("line %d: %r is not a group code" % (i + 1, lines[i]))
        yield i + 1, code, lines[i + 1]
        if code == 0 and lines[i + 1].strip() == "EOF":
            return


def encode_group(line, code, value):
    if not 0 <= code <= 255:
        raise CannotConvert("line %d: group code %d does not fit in one byte" % (line, code))
    out = bytes([code])
    if 10 <= code <= 59 or 210 <= code <= 239:
        try:
            return out + struct.pack("<d", float(value))
        except ValueError:
            raise CannotConvert("line %d: %r is not a real for group %d" % (line + 1, value, code))
    if 60 <= code <= 79:
        try:
            number = int(value.strip())
        except ValueError:
            raise CannotConvert("line %d: %r is not an integer for group %d"
                                % (line + 1, value, code))
        if not -32768 <= number <= 32767:
            raise CannotConvert("line %d: %d does not fit in 16 bits" % (line + 1, number))
        return out + struct.pack("<h", number)
    raw = value.encode("latin-1")
    if b"\0" in raw:
        raise CannotConvert("line %d: string holds a NUL byte" % (line + 1))
    return out + raw + b"\0"


# Value types of the later layouts by code: (codes, struct form).
LATER_TYPES = [
    (set(range(10, 60)) | set(range(110, 150)) | set(range(210, 240)) | set(range(460, 470))
     | set(range(1010, 1060)), "<d"),
    (set(range(60, 80)) | set(range(170, 180)) | set(range(270, 290)) | set(range(370, 390))
     | set(range(400, 410)) | set(range(1060, 1071)), "<h"),
    (set(range(90, 100)) | set(range(420, 430)) | set(range(440, 460)) | {1071}, "<i"),
    (set(range(160, 170)), "<q"),
    (set(range(290, 300)), "<B"),
]
BINARY_CHUNK_CODES = set(range(310, 320)) | {1004}
# The codes of Release 11 and 12 binary DXF: Release 10's, the dimension
# style's and the extended data's.
RELEASE12_CODES = (set(range(0, 80)) | {105} | set(range(140, 150)) | set(range(170, 180))
                   | set(range(210, 240)) | {999} | set(range(1000, 1072)))


def holds(code, layout):
    """True when binary DXF of `layout` has a group with `code`."""
    if layout is None:
        return 0 <= code <= 255
    if layout == "1-byte":
        return code in RELEASE12_CODES
    return code >= 0


def encode_later_group(line, code, value, layout):
    if not holds(code, layout):
        raise CannotConvert("line %d: Release 12 binary DXF has no group code %d" % (line, code))
    if layout == "2-byte":
        out = struct.pack("<H", code)
    elif code >= 255:
        out = b"\xff" + struct.pack("<H", code)
    else:
        out = bytes([code])
    if code in BINARY_CHUNK_CODES:
        try:
            chunk = bytes.fromhex(value.strip())
        except ValueError:
            raise CannotConvert("line %d: %r is not a binary chunk" % (line + 1, value))
        return out + bytes([len(chunk)]) + chunk
    for codes, form in LATER_TYPES:
        if code in codes:
            try:
                number = float(value) if form == "<d" else int(value.strip())
                return out + struct.pack(form, number)
            except (ValueError, struct.error):
                raise CannotConvert("line %d: %r does not fit group %d" % (line + 1, value, code))
    raw = value.encode("latin-1")
    if b"\0" in raw:
        raise CannotConvert("line %d: string holds a NUL byte" % (line + 1))
    return out + raw + b"\0"


def kept_groups(text, drop_comments=False, drop_wide_codes=False, layout=None):
    """Yields (line, code, value) of the groups that the conversion keeps;
    `drop_wide_codes` leaves out those that `layout` cannot hold."""
    for line, code, value in ascii_groups(text):
        if code == 999 and drop_comments or drop_wide_codes and not holds(code, layout):
            continue
        yield line, code, value


def convert(text, drop_comments=False, drop_wide_codes=False, layout=None):
    """Returns the binary form of an ASCII DXF text; raises CannotConvert.
    `layout` "1-byte" or "2-byte" writes a layout of the later releases."""
    parts = [SENTINEL]
    for line, code, value in kept_groups(text, drop_comments, drop_wide_codes, layout):
        if layout is None:
            parts.append(encode_group(line, code, value))
        else:
            parts.append(encode_later_group(line, code, value, layout))
    return b"".join(parts)


def ascii_twin(text, drop_comments=False, drop_wide_codes=False, layout=None):
    """The ASCII DXF text of exactly the groups that the conversion keeps."""
    return "".join("%3d\n%s\n" % (code, value)
                   for _, code, value in kept_groups(text, drop_comments, drop_wide_codes, layout))


def main(argv):
    layout = None
    if "--layout" in argv:
        at = argv.index("--layout")
        layout = argv[at + 1] if at + 1 < len(argv) else None
        argv = argv[:at] + argv[at + 2:]
        if layout not in ("1-byte", "2-byte"):
            sys.stderr.write(__doc__)
            return 2
    args = [a for a in argv if not a.startswith("--")]
    if len(args) != 2:
        sys.stderr.write(__doc__)
        return 2
    try:
        text = open(args[0], "rb").read().decode("latin-1")
    except OSError as error:
        sys.stderr.write("to_binary: %s\n" % error)
        return 2
    try:
        data = convert(text, drop_comments="--drop-comments" in argv,
                       drop_wide_codes="--drop-wide-codes" in argv, layout=layout)
    except CannotConvert as reason:
        sys.stderr.write("to_binary: %s: %s\n" % (args[0], reason))
        return CANNOT_CONVERT
    with open(args[1], "wb") as out:
        out.write(data)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
