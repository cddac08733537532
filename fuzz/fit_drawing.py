#!/usr/bin/python3
"""Cuts an ASCII DXF drawing to at most LIMIT bytes at a group boundary.

A drawing that fits is copied as it is. A larger one keeps its groups up to
the last code 0 group that still leaves room, then ends the section it was
in (ENDSEC, and ENDBLK first inside a block) and the file (EOF), in the
drawing's own line ends, so that the cut drawing is still a whole one that
starts as the original does: its header, tables and first entities.

Usage: fit_drawing.py LIMIT ASCII_DXF OUT
"""

import sys


def groups(lines):
    for i in range(0, len(lines) - 1, 2):
        yield i, lines[i].strip(), lines[i + 1].strip()


def fit(data, limit):
    if len(data) <= limit:
        return data
    eol = b"\r\n" if b"\r\n" in data[:4096] else b"\n"
    lines = data.split(b"\n")
    lines = [line + b"\n" for line in lines[:-1]] + ([lines[-1]] if lines[-1] else [])
    closing = lambda texts: b"".join(b"  0" + eol + t + eol for t in texts)
    best = b""
    size = 0
    offset_of = []
    for line in lines:
        offset_of.append(size)
        size += len(line)
    in_section = in_block = False
    for i, code, value in groups(lines):
        if code == b"0":
            ends = ([b"ENDBLK"] if in_block else []) + ([b"ENDSEC"] if in_section else []) + [b"EOF"]
            if offset_of[i] + len(closing(ends)) > limit:
                break
            best = data[: offset_of[i]] + closing(ends)
            if value == b"SECTION":
                in_section = True
            elif value == b"ENDSEC":
                in_section = False
            elif value == b"BLOCK":
                in_block = True
            elif value == b"ENDBLK":
                in_block = False
    return best


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    limit = int(sys.argv[1])
    with open(sys.argv[2], "rb") as f:
        data = f.read()
    with open(sys.argv[3], "wb") as f:
        f.write(fit(data, limit))


if __name__ == "__main__":
    main()
