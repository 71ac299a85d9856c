#!/usr/bin/env python3
"""Reads and writes the two ".ddm" layouts with the standard library alone.

  ddm_files.py read FILE
      prints the file as JSON: {"layout": "distortion", "width", "height",
      "coefficients": [c0, c1, c2, ...]} for a "DDMF" depth-distortion map, or
      {"layout": "cells", "width", "height", "cells": [[[value, tangent,
      position], ...], ...], "index": [...]} for a depth map of spline cells.
      Exits with 1 and a reason when the file does not hold exactly one map.
  ddm_files.py write-distortion FILE WIDTH HEIGHT C0 C1 C2 ...
      writes a depth-distortion map (3 x WIDTH x HEIGHT coefficients).
  ddm_files.py write-cells FILE WIDTH HEIGHT CELLS INDEX
      writes a depth map; CELLS and INDEX are JSON lists as "read" prints.
"""
import json
import struct
import sys


class Malformed(Exception):
    pass


class Reader:
    def __init__(self, data):
        self.data = data
        self.at = 0

    def take(self, fmt):
        size = struct.calcsize(fmt)
        if self.at + size > len(self.data):
            raise Malformed("short file at byte %d" % self.at)
        values = struct.unpack_from(fmt, self.data, self.at)
        self.at += size
        return values

    def left(self):
        return len(self.data) - self.at


def read_distortion(data):
    r = Reader(data)
    r.take("<4s")
    width, height = r.take("<ii")
    if width < 1 or height < 1:
        raise Malformed("size %d x %d" % (width, height))
    if len(data) != 12 + 12 * width * height:
        raise Malformed("%d bytes for %d x %d" % (len(data), width, height))
    coefficients = list(r.take("<%df" % (3 * width * height)))
    return {"layout": "distortion", "width": width, "height": height, "coefficients": coefficients}


def read_cells(data):
    r = Reader(data)
    width, height, count = r.take("<iii")
    if width < 0 or height < 0 or count < 0:
        raise Malformed("size %d x %d, %d cells" % (width, height, count))
    cells = []
    for _ in range(count):
        (keys,) = r.take("<i")
        if keys < 0:
            raise Malformed("negative key count")
        flat = r.take("<%df" % (3 * keys))
        cells.append([list(flat[i:i + 3]) for i in range(0, len(flat), 3)])
    index = list(r.take("<%di" % (width * height)))
    if r.left():
        raise Malformed("%d bytes after the index" % r.left())
    for i in index:
        if i < -1 or i >= count:
            raise Malformed("cell index %d of %d cells" % (i, count))
    return {"layout": "cells", "width": width, "height": height, "cells": cells, "index": index}


def read(path):
    with open(path, "rb") as f:
        data = f.read()
    if data[:4] == b"DDMF":
        return read_distortion(data)
    return read_cells(data)


def write_distortion(path, width, height, coefficients):
    with open(path, "wb") as f:
        f.write(b"DDMF" + struct.pack("<ii", width, height))
        f.write(struct.pack("<%df" % len(coefficients), *coefficients))


def write_cells(path, width, height, cells, index):
    with open(path, "wb") as f:
        f.write(struct.pack("<iii", width, height, len(cells)))
        for keys in cells:
            f.write(struct.pack("<i", len(keys)))
            for key in keys:
                f.write(struct.pack("<fff", *key))
        f.write(struct.pack("<%di" % len(index), *index))


def main(argv):
    if len(argv) >= 3 and argv[1] == "read":
        try:
            print(json.dumps(read(argv[2])))
        except Malformed as e:
            print(e)
            return 1
        return 0
    if len(argv) >= 5 and argv[1] == "write-distortion":
        write_distortion(argv[2], int(argv[3]), int(argv[4]), [float(v) for v in argv[5:]])
        return 0
    if len(argv) == 7 and argv[1] == "write-cells":
        write_cells(argv[2], int(argv[3]), int(argv[4]), json.loads(argv[5]), json.loads(argv[6]))
        return 0
    print(__doc__)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
