#!/usr/bin/python3
"""Reads a packer output file of one name (packs, then the meta-info block)
on its own and checks every offset, size and MD5 digest it declares."""
import base64
import hashlib
import struct
import sys

data = open(sys.argv[1], "rb").read()
start = data.rfind(b"orbqinfo")
assert start > 0, "no meta-info block"
pos = start + 8


def ints(n):
    global pos
    values = struct.unpack_from("<%di" % n, data, pos)
    pos += 4 * n
    return values


def text(n):
    global pos
    value = data[pos:pos + n].decode("ascii")
    pos += n
    return value


def digest(blob):
    return base64.b64encode(hashlib.md5(blob).digest()).decode("ascii")


chunk_count, subpack_count, pack_count, record_count, _ = ints(5)
chunks = []
for _ in range(chunk_count):
    f = ints(13)
    chunks.append(dict(subpack=f[2], pack=f[3], in_subpack=f[7], in_pack=f[8], size=f[9],
                       digest=text(f[10]), name=text(f[11])))
subpacks = []
for _ in range(subpack_count):
    f = ints(9)
    subpacks.append(dict(pack=f[2], offset=f[4], size=f[5], digest=text(f[6]), chunks=ints(f[7])))
packs = []
for _ in range(pack_count):
    f = ints(8)
    packs.append(dict(size=f[3], digest=text(f[4]), subpacks=ints(f[5])))
for _ in range(record_count):
    f = ints(7)
    ints(f[1] + f[4] + f[5])
assert pos == len(data), "bytes after the block"

pack_start = []
at = 0
for pack in packs:
    pack_start.append(at)
    blob = data[at:at + pack["size"]]
    assert digest(blob) == pack["digest"], "pack digest"
    at += pack["size"]
assert at == start, "packs and block are not back to back"
for s in subpacks:
    begin = pack_start[s["pack"]] + s["offset"]
    assert digest(data[begin:begin + s["size"]]) == s["digest"], "subpack digest"
for c in chunks:
    begin = pack_start[c["pack"]] + c["in_pack"]
    assert digest(data[begin:begin + c["size"]]) == c["digest"], "chunk digest"
    sub = subpacks[c["subpack"]]
    assert pack_start[sub["pack"]] + sub["offset"] + c["in_subpack"] == begin, "subpack offset"
    assert c["name"] == "jpg"
print("checked %d chunks, %d subpacks, %d packs" % (len(chunks), len(subpacks), len(packs)))
