#!/usr/bin/env python3
"""The layer check on a small tree: an upward include and an upward link
fail it, a listed one passes, and a listed one that is gone fails."""
import os
import subprocess
import sys
import tempfile
import unittest

CHECK = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..",
                     "tools", "layers", "check_layers.py")


def write(root, rel, text):
    path = os.path.join(root, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write(text)


class LayerCheck(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.root = self.tmp.name
        write(self.root, "config/layers.map", "base 0\nbase/ui 4\nscreens 5\n")
        write(self.root, "screens/a/Screen.h", "#pragma once\n")
        write(self.root, "screens/a/CMakeLists.txt", "velmora_library(screens_a SOURCES Screen.h)\n")
        write(self.root, "base/ui/Widget.h", '#include "screens/a/Screen.h"\n')
        write(self.root, "base/b/Thing.cpp", '#include "../ui/Widget.h"\n#include <vector>\n')
        write(self.root, "base/b/CMakeLists.txt",
              "velmora_library(base_b SOURCES Thing.cpp\n  PRIVATE_DEPS Qt5::Core screens_a)\n")

    def tearDown(self):
        self.tmp.cleanup()

    def run_check(self, *extra):
        return subprocess.run([sys.executable, CHECK, self.root, "--config",
                               os.path.join(self.root, "config"), *extra],
                              capture_output=True, text=True)

    def test_upward_dependencies_are_found_and_listed_ones_pass(self):
        listed = self.run_check("--list").stdout.split("\n")
        self.assertEqual(sorted(e for e in listed if e), [
            "include base/b/Thing.cpp -> base/ui/Widget.h",
            "include base/ui/Widget.h -> screens/a/Screen.h",
            "link base_b -> screens_a",
        ])
        self.assertEqual(self.run_check().returncode, 1)

        write(self.root, "config/upward-allowed.txt", "include base/* -> screens/*  # why\n")
        write(self.root, "config/upward-known.txt",
              "include base/b/Thing.cpp -> base/ui/Widget.h\nlink base_b -> screens_a\n")
        self.assertEqual(self.run_check().returncode, 0, self.run_check().stdout)

    def test_a_listed_dependency_that_is_gone_fails(self):
        write(self.root, "config/upward-known.txt",
              "include base/b/Thing.cpp -> base/ui/Widget.h\nlink base_b -> screens_a\n"
              "include base/ui/Widget.h -> screens/a/Screen.h\n"
              "include base/b/Old.cpp -> screens/a/Screen.h\n")
        result = self.run_check()
        self.assertEqual(result.returncode, 1)
        self.assertIn("no longer occurs, remove its line: include base/b/Old.cpp", result.stdout)


if __name__ == "__main__":
    unittest.main()
