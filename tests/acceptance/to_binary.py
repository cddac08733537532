#!/usr/bin/python3
"""Converts an ASCII DXF file to binary DXF in the layout the translator reads.

Layout: the 22-byte sentinel "AutoCAD Binary DXF\\r\\n\\x1a\\0", then the groups
one after another: the group code as one byte (0 to 255), then the value,
typed by the code: 10-59 and 210-239 an IEEE double (8 bytes, little-endian),
60-79 a signed 16-bit integer (little-endian), every other code a string and
its NUL byte. The conversion ends after the EOF group.

Usage:
  to_binary.py ASCII_DXF BINARY_DXF [--drop-comments] [--drop-wide-codes]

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


def kept_groups(text, drop_comments=False, drop_wide_codes=False):
    """Yields (line, code, value) of the groups that the conversion keeps."""
    for line, code, value in ascii_groups(text):
        if code == 999 and drop_comments or code > 255 and drop_wide_codes:
            continue
        yield line, code, value


def convert(text, drop_comments=False, drop_wide_codes=False):
    """Returns the binary form of an ASCII DXF text; raises CannotConvert."""
    parts = [SENTINEL]
    for line, code, value in kept_groups(text, drop_comments, drop_wide_codes):
        parts.append(encode_group(line, code, value))
    return b"".join(parts)


def ascii_twin(text, drop_comments=False, drop_wide_codes=False):
    """The ASCII DXF text of exactly the groups that the conversion keeps."""
    return "".join("%3d\n%s\n" % (code, value)
                   for _, code, value in kept_groups(text, drop_comments, drop_wide_codes))


def main(argv):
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
                       drop_wide_codes="--drop-wide-codes" in argv)
    except CannotConvert as reason:
        sys.stderr.write("to_binary: %s: %s\n" % (args[0], reason))
        return CANNOT_CONVERT
    with open(args[1], "wb") as out:
        out.write(data)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
