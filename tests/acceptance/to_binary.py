#!/usr/bin/python3
"""Converts an ASCII DXF file to binary DXF in the layout of a release.

Layout "release10" (the default): the 22-byte sentinel "AutoCAD Binary
DXF\\r\\n\\x1a\\0", then the groups one after another: the group code as one
byte (0 to 255), then the value, typed by the code: 10-59 and 210-239 an
IEEE double (8 bytes, little-endian), 60-79 a signed 16-bit integer
(little-endian), every other code a string and its NUL byte.

The layouts of later releases type the values as ezdxf's binary reader
does (doubles, 16-, 32- and 64-bit integers, 1-byte flags for 290-299,
binary chunks with a length byte for 310-319 and 1004, strings): "release12"
writes a code as one byte, a code above 254 as the byte 255 and the code as
a 2-byte integer; "release13" writes every code as a 2-byte integer.

The conversion ends after the EOF group.

Usage:
  to_binary.py ASCII_DXF BINARY_DXF [--drop-comments] [--drop-wide-codes]
               [--layout release10|release12|release13]

--drop-comments leaves out the 999 comment groups, and --drop-wide-codes
every group whose code does not fit in one byte (comments, extended data
1000 to 1071, the codes of later releases from 256 on); without them such a
file cannot be converted to the Release 10 layout. No binary layout holds
comments.

Exit status: 0 converted; 3 the file holds groups that the binary layout
cannot carry (a code above 255, a number that does not parse or does not
fit), with the reason on standard error; 2 bad usage or unreadable file.
"""

import argparse
import struct
import sys

try:
    from ezdxf.lldxf import types as later_types
except ImportError:  # pragma: no cover - only the later layouts need it
    later_types = None

SENTINEL = b"AutoCAD Binary DXF\r\n\x1a\0"
CANNOT_CONVERT = 3
RELEASE10, RELEASE12, RELEASE13 = "release10", "release12", "release13"
LAYOUTS = (RELEASE10, RELEASE12, RELEASE13)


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


def encode_group(line, code, value, layout=RELEASE10):
    """The bytes of one group in `layout`; raises CannotConvert."""
    if layout == RELEASE10:
        return encode_release10(line, code, value)
    if code == 999:
        raise CannotConvert("line %d: binary DXF holds no comments" % line)
    if layout == RELEASE12:
        out = bytes([code]) if 0 <= code < 255 else b"\xff" + struct.pack("<h", code)
    else:
        out = struct.pack("<h", code)
    return out + encode_later_value(line + 1, code, value)


def encode_release10(line, code, value):
    if not 0 <= code <= 255:
        raise CannotConvert("line %d: group code %d does not fit in one byte" % (line, code))
    out = bytes([code])
    if 10 <= code <= 59 or 210 <= code <= 239:
        return out + pack_real(line + 1, code, value)
    if 60 <= code <= 79:
        return out + pack_integer(line + 1, code, value, "<h")
    return out + pack_string(line + 1, value)


def encode_later_value(line, code, value):
    """A value as the later releases' binary DXF types it by its code."""
    if code in later_types.BINARY_DATA:
        try:
            chunk = bytes.fromhex(value.strip())
        except ValueError:
            raise CannotConvert("line %d: %r is not binary data for group %d"
                                % (line, value, code))
        if len(chunk) > 255:
            raise CannotConvert("line %d: binary chunk of %d bytes" % (line, len(chunk)))
        return bytes([len(chunk)]) + chunk
    for codes, layout in ((later_types.INT16, "<h"), (later_types.INT32, "<i"),
                          (later_types.INT64, "<q"), (later_types.BYTES, "<B")):
        if code in codes:
            return pack_integer(line, code, value, layout)
    if code in later_types.DOUBLE:
        return pack_real(line, code, value)
    return pack_string(line, value)


def pack_real(line, code, value):
    try:
        return struct.pack("<d", float(value))
    except ValueError:
        raise CannotConvert("line %d: %r is not a real for group %d" % (line, value, code))


INTEGER_BITS = {"<h": 16, "<i": 32, "<q": 64, "<B": 8}


def pack_integer(line, code, value, layout):
    try:
        number = int(value.strip())
    except ValueError:
        raise CannotConvert("line %d: %r is not an integer for group %d" % (line, value, code))
    try:
        return struct.pack(layout, number)
    except struct.error:
        raise CannotConvert("line %d: %d does not fit in %d bits"
                            % (line, number, INTEGER_BITS[layout]))


def pack_string(line, value):
    raw = value.encode("latin-1")
    if b"\0" in raw:
        raise CannotConvert("line %d: string holds a NUL byte" % line)
    return raw + b"\0"


def kept_groups(text, drop_comments=False, drop_wide_codes=False):
    """Yields (line, code, value) of the groups that the conversion keeps."""
    for line, code, value in ascii_groups(text):
        if code == 999 and drop_comments or code > 255 and drop_wide_codes:
            continue
        yield line, code, value


def convert(text, drop_comments=False, drop_wide_codes=False, layout=RELEASE10):
    """Returns the binary form of an ASCII DXF text; raises CannotConvert."""
    if layout != RELEASE10 and later_types is None:
        raise CannotConvert("the layout %s needs ezdxf (Debian package python3-ezdxf)"
                            % layout)
    parts = [SENTINEL]
    for line, code, value in kept_groups(text, drop_comments or layout != RELEASE10,
                                         drop_wide_codes):
        parts.append(encode_group(line, code, value, layout))
    return b"".join(parts)


def ascii_twin(text, drop_comments=False, drop_wide_codes=False):
    """The ASCII DXF text of exactly the groups that the conversion keeps."""
    return "".join("%3d\n%s\n" % (code, value)
                   for _, code, value in kept_groups(text, drop_comments, drop_wide_codes))


def main(argv):
    parser = argparse.ArgumentParser(usage=__doc__)
    parser.add_argument("ascii_dxf")
    parser.add_argument("binary_dxf")
    parser.add_argument("--drop-comments", action="store_true")
    parser.add_argument("--drop-wide-codes", action="store_true")
    parser.add_argument("--layout", choices=LAYOUTS, default=RELEASE10)
    args = parser.parse_args(argv)
    try:
        text = open(args.ascii_dxf, "rb").read().decode("latin-1")
    except OSError as error:
        sys.stderr.write("to_binary: %s\n" % error)
        return 2
    try:
        data = convert(text, drop_comments=args.drop_comments,
                       drop_wide_codes=args.drop_wide_codes, layout=args.layout)
    except CannotConvert as reason:
        sys.stderr.write("to_binary: %s: %s\n" % (args.ascii_dxf, reason))
        return CANNOT_CONVERT
    with open(args.binary_dxf, "wb") as out:
        out.write(data)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
