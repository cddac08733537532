#!/usr/bin/python3
"""Prints the groups of a binary DXF file as ezdxf reads them, one a line:
the code, a tab and the value as an ASCII DXF value line holds it (strings
as their bytes in the drawing's encoding, reals as Python's repr, integers
in decimal, binary chunks in upper-case hex).

Usage: binary_groups_ezdxf.py FILE

Exits with 77 when ezdxf is not installed (Debian package python3-ezdxf)
and with 2 when ezdxf cannot read the file."""

import sys

try:
    from ezdxf.lldxf.tagger import binary_tags_loader
    from ezdxf.tools.codepage import toencoding
except ImportError:
    print("python3-ezdxf is not installed", file=sys.stderr)
    sys.exit(77)


def header_value(tags, name):
    """The value of header variable `name`, or None."""
    for i in range(len(tags) - 1):
        if tags[i].code == 9 and tags[i].value == name:
            return tags[i + 1].value
    return None


def encoding_of(tags):
    """The encoding ezdxf decoded the strings with."""
    version = header_value(tags, "$ACADVER") or "AC1009"
    if version >= "AC1021":
        return "utf8"
    codepage = header_value(tags, "$DWGCODEPAGE")
    return toencoding(codepage) if codepage else "cp1252"


def value_bytes(value, encoding):
    if isinstance(value, bytes):
        return value.hex().upper().encode("ascii")
    if isinstance(value, float):
        return repr(value).encode("ascii")
    if isinstance(value, int):
        return str(value).encode("ascii")
    return value.encode(encoding, errors="surrogateescape")


def main():
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    with open(sys.argv[1], "rb") as f:
        data = f.read()
    try:
        tags = list(binary_tags_loader(data))
    except Exception as error:  # ezdxf raises several kinds on bad input
        print("ezdxf cannot read %s: %s" % (sys.argv[1], error), file=sys.stderr)
        return 2
    encoding = encoding_of(tags)
    out = sys.stdout.buffer
    for tag in tags:
        out.write(b"%d\t%s\n" % (tag.code, value_bytes(tag.value, encoding)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
