#!/usr/bin/env python3
"""Independent reader of the recording files, standard library only.

Usage: recording_reader.py indexed FILE
       recording_reader.py sized FILE DEVICES [trailer-width]
       recording_reader.py additional FILE
Prints a JSON summary of everything it parsed; exits 1 on a malformed file.
"""
import json
import struct
import sys

VERSION = 0x76627204


class Reader:
    def __init__(self, data, pos=0):
        self.data = data
        self.pos = pos

    def take(self, n):
        if n < 0 or self.pos + n > len(self.data):
            raise ValueError("short read at %d" % self.pos)
        chunk = self.data[self.pos:self.pos + n]
        self.pos += n
        return chunk

    def i32(self):
        return struct.unpack("<i", self.take(4))[0]

    def i64(self):
        return struct.unpack("<q", self.take(8))[0]

    def u64(self):
        return struct.unpack("<Q", self.take(8))[0]

    def f32(self):
        return struct.unpack("<f", self.take(4))[0]

    def f64(self):
        return struct.unpack("<d", self.take(8))[0]

    def text(self):
        n = self.i32()
        return self.take(n).decode("latin-1") if n > 0 else ""


def header(r):
    if r.i32() != VERSION:
        raise ValueError("version")
    devices = [[r.text(), r.i32()] for _ in range(r.i32())]
    return devices


def calibration(r):
    entries = []
    for _ in range(r.i32()):
        entry = {"id": r.text(), "kind": r.i32(), "type": r.i32(), "relative": r.text()}
        entry["transform"] = [r.f32() for _ in range(16)]
        entry["correction"] = [r.f32() for _ in range(6)]
        entries.append(entry)
    return entries


def frame_data(r):
    info = {"id": r.text(), "pixel": r.i32()}
    info["attributes"] = {r.text(): r.f64() for _ in range(r.u64())}
    info["stream"] = r.i32()
    n = r.i32()
    payload = r.take(n) if n > 0 else b""
    return {"info": info, "length": len(payload), "first": payload[:2].hex()}


def frame_set(r):
    return [frame_data(r) for _ in range(3)]


def index_counts(r):
    counts = [r.i32() for _ in range(r.i32())]
    times = [[r.i32() for _ in range(c)] for c in counts]
    return counts, times


def indexed(data):
    r = Reader(data)
    out = {"devices": header(r)}
    flag = r.i32()
    out["calibration"] = calibration(r) if flag == 1 else None
    field = r.pos
    out["framesStart"] = r.i64()
    out["indexOffset"] = r.i64()
    if out["framesStart"] != field + 16:
        raise ValueError("frames start")
    records = []
    while r.pos < out["indexOffset"]:
        start = r.pos
        device, frame = r.i32(), r.i32()
        parts = frame_set(r)
        records.append({"pos": start, "device": device, "frame": frame,
                        "size": r.pos - start, "depth": parts[0]["first"]})
    if r.pos != out["indexOffset"]:
        raise ValueError("records overrun the index")
    out["records"] = records
    out["counts"], out["times"] = index_counts(r)
    table = []
    for _ in range(r.u64()):
        ident = r.text()
        table.append([ident, [r.i64() for _ in range(r.i32())]])
    if r.pos != len(data):
        raise ValueError("bytes after the offset table")
    out["offsets"] = table
    return out


def sized(data, devices, width):
    r = Reader(data)
    out = {"devices": header(r)}
    if devices != len(out["devices"]):
        raise ValueError("device count")
    out["dataStart"] = r.pos
    trailer = Reader(data, len(data) - width)
    out["indexPosition"] = trailer.i64() if width == 8 else trailer.i32()
    r2 = Reader(data, out["indexPosition"])
    out["counts"], out["times"] = index_counts(r2)
    sizes_bytes = len(data) - width - r2.pos
    if sizes_bytes < 0 or sizes_bytes % 4:
        raise ValueError("record sizes")
    out["sizes"] = [r2.i32() for _ in range(sizes_bytes // 4)]
    records = []
    pos = out["dataStart"]
    for size in out["sizes"]:
        rr = Reader(data, pos)
        device, number = rr.i32(), rr.i32()
        present = number >= 0
        if present:
            frame_set(rr)
        if rr.pos - pos != size:
            raise ValueError("record size at %d" % pos)
        records.append({"pos": pos, "device": device, "number": number})
        pos += size
    if pos != out["indexPosition"]:
        raise ValueError("records do not end at the index")
    out["records"] = records
    return out


def additional(data):
    entries = []
    for at in range(0, len(data) - len(data) % 20, 20):
        entries.append(list(struct.unpack("<iiiq", data[at:at + 20])))
    return {"entries": entries}


def main():
    kind, path = sys.argv[1], sys.argv[2]
    with open(path, "rb") as f:
        data = f.read()
    try:
        if kind == "indexed":
            out = indexed(data)
        elif kind == "sized":
            out = sized(data, int(sys.argv[3]), int(sys.argv[4]) if len(sys.argv) > 4 else 8)
        else:
            out = additional(data)
    except (ValueError, struct.error, UnicodeDecodeError) as error:
        print(json.dumps({"error": str(error)}))
        return 1
    print(json.dumps(out))
    return 0


if __name__ == "__main__":
    sys.exit(main())
