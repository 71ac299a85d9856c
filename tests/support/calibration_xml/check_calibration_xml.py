#!/usr/bin/env python3
"""Checks a calibration XML file against an expected outline.

Usage: check_calibration_xml.py FILE EXPECTED [--attributes]
EXPECTED holds one line per element in document order: the slash-joined
path of the element, then optionally '=' and the expected "value" text.
With --attributes each line is the path followed by every attribute in
document order, as " name=value", instead.
Exits 0 when the file matches, 1 with a message otherwise. Stdlib only.
"""
import sys
import xml.etree.ElementTree as ET


def outline(path, attributes=False):
    lines = []

    def walk(node, prefix):
        here = prefix + "/" + node.tag if prefix else node.tag
        value = node.attrib.get("value")
        if attributes:
            lines.append(here + "".join(f" {k}={v}" for k, v in node.attrib.items()))
        else:
            lines.append(here if value is None else here + "=" + value)
        for child in node:
            walk(child, here)

    walk(ET.parse(path).getroot(), "")
    return lines


def main():
    got = outline(sys.argv[1], "--attributes" in sys.argv[3:])
    with open(sys.argv[2], encoding="utf-8") as f:
        want = [line.rstrip("\n") for line in f if line.strip()]
    for i, (g, w) in enumerate(zip(got, want)):
        if g != w:
            print(f"element {i}: got {g!r}, want {w!r}")
            return 1
    if len(got) != len(want):
        print(f"{len(got)} elements, want {len(want)}")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
