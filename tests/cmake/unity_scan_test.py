#!/usr/bin/env python3
"""The unity scan's batches: files whose internal names clash go into
different batches, files whose declarations would reach the files after
them compile alone, a test whose fixture is internal shares a batch, and a
batch holds at most its size."""
import importlib.util
import os
import re
import tempfile
import unittest

SCAN = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "cmake", "VelmoraUnityScan.py")
spec = importlib.util.spec_from_file_location("unity_scan", SCAN)
unity_scan = importlib.util.module_from_spec(spec)
spec.loader.exec_module(unity_scan)


class UnityBatches(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()

    def tearDown(self):
        self.tmp.cleanup()

    def batches(self, files, batch_size=8, target="test_t"):
        """Writes the files, scans them as one target's sources, and returns
        each batch as the sorted names of its files, and the files kept alone."""
        lines = []
        for name, text in files:
            path = os.path.join(self.tmp.name, name)
            with open(path, "w") as f:
                f.write(text)
            lines.append("%s\t%s\n" % (target, path))
        out = unity_scan.choose(lines, batch_size)
        groups = [sorted(os.path.basename(p) for p in re.findall(r'"([^"]+)"', m.group(1)))
                  for m in re.finditer(r"set_source_files_properties\((.*?) TARGET_DIRECTORY", out)]
        alone = re.findall(r"# (\S+) compiles alone", out)
        return sorted(groups), sorted(alone)

    def test_clashing_internal_names_go_into_different_batches(self):
        groups, alone = self.batches([
            ("a.cpp", "namespace {\nint Make(int x) { return x; }\n}\n"),
            ("b.cpp", "namespace {\ndouble Make(double x) { return x; }\n}\n"),
            ("c.cpp", "static int Other() { return 1; }\n"),
            ("d.cpp", "namespace {\nstruct Make {};\n}\n"),
        ])
        self.assertEqual(alone, [])
        # b and d each clash with a, and with each other: three batches, so
        # only a's batch holds another file.
        self.assertEqual(groups, [["a.cpp", "c.cpp"]])

    def test_the_same_entity_brought_in_twice_shares_a_batch(self):
        groups, _ = self.batches([
            ("a.cpp", "using ::testing::ElementsAre;\n"),
            ("b.cpp", "using ::testing::ElementsAre;\n"),
            ("c.cpp", "using other::ElementsAre;\n"),
        ])
        self.assertEqual(groups, [["a.cpp", "b.cpp"]])

    def test_declarations_that_reach_the_files_after_them_compile_alone(self):
        groups, alone = self.batches([
            ("directive.cpp", "namespace n { int v; }\nusing namespace n;\n"),
            ("macro.cpp", "#define TWICE(x) ((x) * 2)\n"),
            ("pragma.cpp", "#pragma GCC optimize(\"O3\")\n"),
            ("moc.cpp", "#include \"moc.moc\"\n"),
            ("plain1.cpp", "int One() { return 1; }\n"),
            ("plain2.cpp", "int Two() { return 2; }\n"),
            ("local.cpp", "void F() {\n  using namespace std;\n}\n"),
            ("fixture.cpp", "namespace {\nclass Screen : public ::testing::Test {};\n}\n"
                            "TEST_F(Screen, Opens) {}\n"),
        ])
        self.assertEqual(alone, ["directive.cpp", "macro.cpp", "moc.cpp", "pragma.cpp"])
        self.assertEqual(groups, [["fixture.cpp", "local.cpp", "plain1.cpp", "plain2.cpp"]])

    def test_a_batch_holds_at_most_its_size_and_a_lone_file_gets_none(self):
        files = [("f%d.cpp" % i, "int F%d() { return %d; }\n" % (i, i)) for i in range(7)]
        groups, _ = self.batches(files, batch_size=3)
        self.assertEqual([len(g) for g in groups], [3, 3])


if __name__ == "__main__":
    unittest.main()
