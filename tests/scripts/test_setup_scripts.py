"""The set-up steps as a new machine and a user that is not root meet them:
questions answered before anything is installed, the instrumented Qt's and
FFmpeg's caches made, found and read without a write, apt's lists of either form,
and one sentence for each missing prerequisite, with nothing half-made."""

import os
import pathlib
import shutil
import sys
import unittest

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from setup_sandbox import (FAKE_RECORDER, FAKE_SUDO_WITH_PASSWORD, FAKE_SUDO_WITHOUT_PASSWORD, FFMPEG,  # noqa: E402
                           IS_ROOT, NOBODY, QT, Sandbox, apt_lists, make_source_repository, tree)


class SandboxCase(unittest.TestCase):
    """Run for the instrumented Qt; each group's twin ...ForFFmpeg runs it for FFmpeg."""
    LIBRARY = QT

    def setUp(self):
        self.library = self.LIBRARY
        self.box = Sandbox(self.library)
        # The machine's cache lies where a user may not write, as root's does.
        self.machine_parent = self.box.root / "machine"
        self.machine_parent.mkdir()
        self.box.machine_cache = self.machine_parent / self.library.cache_name
        self.addCleanup(self.box.cleanup)
        self.addCleanup(self.open_machine)

    def seal_machine(self, mode=0o555):
        for entry in [self.machine_parent, *self.machine_parent.rglob("*")]:
            if entry.is_dir():
                entry.chmod(mode)

    def open_machine(self):
        self.seal_machine(0o755)

    def whole_build(self, folder, version=None):
        (folder / "lib").mkdir(parents=True)
        (folder / "built.stamp").write_text(f"{version or self.library.version} built in 1 s\n")
        return folder

    def key(self):
        """The build's own key, the last part of its folder's name."""
        folder = self.box.run("--print-dir")
        self.assertEqual(folder.returncode, 0, folder.stderr)
        return pathlib.Path(folder.stdout.strip()).name

    def users(self):
        """(name, as_root) of the accounts a row runs as: root only where the tests run as root."""
        return [("root", True), ("user", False)] if IS_ROOT else [("user", False)]

    def own_cache(self, as_root):
        return self.box.machine_cache if as_root else self.box.user_cache()


class AnsweredBeforeAnythingIsInstalled(SandboxCase):
    def test_packages_and_folder_with_a_package_database_that_knows_no_package(self):
        self.seal_machine()
        for name, as_root in self.users():
            with self.subTest(name):
                packages = self.box.run("--packages", as_root=as_root)
                self.assertEqual(packages.returncode, 0, packages.stderr)
                self.assertIn("clang", packages.stdout.split())
                self.assertIn("dpkg-dev", packages.stdout.split())
                folder = self.box.run("--print-dir", as_root=as_root)
                self.assertEqual(folder.returncode, 0, folder.stderr)
                self.assertEqual(pathlib.Path(folder.stdout.strip()).parent, self.own_cache(as_root))
                if self.library is QT:
                    self.assertEqual(pathlib.Path(folder.stdout.strip()).name, self.box.patches_key())
        self.assertFalse(self.box.machine_cache.exists())
        self.assertFalse(self.box.user_cache().exists())


class AWholeBuildIsFoundAndReadWithoutAWrite(SandboxCase):
    def setUp(self):
        super().setUp()
        self.box.install_library()

    def test_made_by_root_found_by_every_user_in_either_layout(self):
        key = self.key()
        # The layout of one folder per version is how caches were made before.
        for layout in [key, f"{self.library.version.replace(':', '_')}-{key}"]:
            whole = self.whole_build(self.box.machine_cache / layout)
            self.seal_machine()
            before = tree(self.machine_parent)
            for name, as_root in self.users():
                with self.subTest(layout=layout, account=name):
                    folder = self.box.run("--print-dir", as_root=as_root)
                    self.assertEqual(folder.stdout.strip(), str(whole), folder.stderr)
                    build = self.box.run(as_root=as_root)
                    self.assertEqual(build.returncode, 0, build.stderr)
                    self.assertEqual(build.stdout.strip(), str(whole))
                    check = self.box.run("--check", as_root=as_root)
                    self.assertEqual(check.returncode, 0, check.stderr)
                    self.assertEqual(tree(self.machine_parent), before)
                    self.assertFalse(self.box.user_cache().exists())
            self.open_machine()
            shutil.rmtree(self.box.machine_cache)

    def test_a_users_own_build_is_found_and_one_of_another_version_is_not(self):
        key = self.key()
        self.whole_build(self.box.machine_cache / key, self.library.older)
        self.seal_machine()
        folder = self.box.run("--print-dir")
        self.assertEqual(folder.stdout.strip(), str(self.box.user_cache() / key), folder.stderr)
        own = self.whole_build(self.box.user_cache() / key)
        if IS_ROOT:
            for entry in [self.box.home, *self.box.home.rglob("*")]:
                os.chown(entry, NOBODY, NOBODY)
        build = self.box.run()
        self.assertEqual(build.returncode, 0, build.stderr)
        self.assertEqual(build.stdout.strip(), str(own))


class CheckedInTheForeground(SandboxCase):
    """--check, as a user, against a repository on disk that apt reads as a mirror."""

    def setUp(self):
        super().setUp()
        self.box.install_library()
        self.repository = self.box.root / "mirror"

    def check(self, offered, one_line="", deb822=""):
        make_source_repository(self.repository, offered, library=self.library)
        config = apt_lists(self.box.root / "apt", one_line, deb822)
        return self.box.run("--check", env={"APT_CONFIG": str(config)})

    def test_either_form_of_apts_lists_reaches_the_installed_versions_source(self):
        url = f"file:{self.repository}"
        rows = {
            "one-line": dict(one_line=f"# the installer's\ndeb [trusted=yes] {url} bookworm main\n"),
            "deb822": dict(deb822=f"Types: deb\nURIs: {url}\nSuites: bookworm\nComponents: main\nTrusted: yes\n"),
        }
        for name, lists in rows.items():
            with self.subTest(name):
                result = self.check([self.library.older, self.library.version], **lists)
                self.assertEqual(result.returncode, 0, result.stderr)
        self.assertFalse(self.box.machine_cache.exists())
        self.assertFalse(self.box.user_cache().exists())

    def test_each_missing_prerequisite_is_one_sentence(self):
        url = f"file:{self.repository}"
        rows = [
            ("no Debian entry", [self.library.version], dict(one_line=f"deb [trusted=yes] {url} nodistro main\n"),
             "name no Debian archive for bookworm"),
            ("source gone from the mirror", [self.library.older],
             dict(one_line=f"deb [trusted=yes] {url} bookworm main\n"),
             f"no longer carries the installed {self.library.label}'s source"),
        ]
        for name, offered, lists, words in rows:
            with self.subTest(name):
                result = self.check(offered, **lists)
                self.assertNotEqual(result.returncode, 0)
                told = result.stderr.strip().splitlines()
                self.assertEqual(len(told), 1, result.stderr)
                self.assertIn(words, told[0])
                self.assertFalse(self.box.user_cache().exists())

    def test_a_user_that_may_write_no_cache_is_told_where_to_point_it(self):
        self.box.home.chmod(0o555)
        self.seal_machine()
        result = self.box.run("--check")
        self.assertNotEqual(result.returncode, 0)
        self.assertIn(f"set {self.library.setting} to a folder this user may write", result.stderr)


class TheBuildOfAUser(SandboxCase):
    def test_makes_its_own_cache_and_leaves_nothing_half_made_when_the_source_is_gone(self):
        self.box.install_library()
        repository = self.box.root / "mirror"
        make_source_repository(repository, [self.library.older], library=self.library)
        config = apt_lists(self.box.root / "apt", f"deb [trusted=yes] file:{repository} bookworm main\n")
        self.seal_machine()
        result = self.box.run(env={"APT_CONFIG": str(config)})
        self.assertNotEqual(result.returncode, 0)
        self.assertIn(f"no longer carries the installed {self.library.label}'s source", result.stderr)
        cache = self.box.user_cache()
        self.assertEqual(sorted(p.name for p in cache.iterdir()), [".lock"])
        self.assertEqual(cache.stat().st_uid, os.geteuid() if not IS_ROOT else NOBODY)
        self.assertFalse(self.box.machine_cache.exists())


class InstallingWithoutRoot(SandboxCase):
    """install-deps.sh as a user, without a terminal, with packages missing."""

    def test_sudo_missing_or_asking_is_one_sentence_and_installs_nothing(self):
        rows = [
            ("no sudo", None, "this user is not root and has no sudo"),
            ("sudo asks for a password", FAKE_SUDO_WITH_PASSWORD, "no terminal is there to ask for it"),
        ]
        for name, sudo, words in rows:
            with self.subTest(name):
                if sudo:
                    self.box.write_tool("sudo", sudo)
                self.box.write_tool("apt-get", FAKE_RECORDER)
                self.box.calls.write_text("")
                result = self.box.run("cmake", script="install-deps.sh")
                self.assertEqual(result.returncode, 1, result.stderr)
                told = result.stderr.strip().splitlines()
                self.assertEqual(len(told), 1, result.stderr)
                self.assertIn(words, told[0])
                self.assertIn("cmake", told[0])
                self.assertFalse([call for call in self.box.recorded_calls() if call.startswith("apt-get")])

    def test_passwordless_sudo_installs_with_the_frontend_named_and_nothing_missing_needs_no_sudo(self):
        self.box.write_tool("apt-get", FAKE_RECORDER)
        (self.box.bin / "true").symlink_to("/bin/true")
        self.box.set_installed({"*": "1"})
        nothing_missing = self.box.run("cmake", script="install-deps.sh")
        self.assertEqual(nothing_missing.returncode, 0, nothing_missing.stderr)
        self.assertEqual(self.box.recorded_calls(), [])
        self.box.set_installed({})
        self.box.write_tool("sudo", FAKE_SUDO_WITHOUT_PASSWORD)
        result = self.box.run("cmake", script="install-deps.sh")
        self.assertEqual(result.returncode, 0, result.stderr)
        installs = [call for call in self.box.recorded_calls() if call.startswith("sudo DEBIAN_FRONTEND")]
        self.assertEqual(len(installs), 2, self.box.recorded_calls())
        self.assertIn("apt-get update", installs[0])
        self.assertIn("apt-get install", installs[1])
        self.assertIn(" cmake", installs[1])


class SourceListsOfEitherForm(unittest.TestCase):
    """debian-source-list.sh: what it keeps of apt's lists, field for field."""

    def test_the_releases_entries_become_source_entries_of_their_own_form(self):
        box = Sandbox()
        self.addCleanup(box.cleanup)
        key_block = " -----BEGIN PGP PUBLIC KEY BLOCK-----\n .\n mQINBGPL0BUBEADmW5NdOOHwPIJlgPu6JDcKw/NZJPR8lsD9K7UE+g==\n -----END PGP PUBLIC KEY BLOCK-----"
        one_line = ("# comment\n"
                    "deb http://mirror.example/debian bookworm main\n"
                    "deb [arch=amd64 signed-by=/k.gpg] http://mirror.example/debian-security bookworm-security main contrib # x\n"
                    "deb-src http://mirror.example/debian bookworm main\n"
                    "deb https://vendor.example/apt nodistro main\n")
        deb822 = ("Types: deb deb-src\nURIs: http://mirror.example/debian\nSuites: bookworm bookworm-updates stable\n"
                  f"Components: main\nSigned-By:\n{key_block}\n\n"
                  "# off\nTypes: deb\nURIs: http://off.example/debian\nSuites: bookworm\nComponents: main\nEnabled: no\n\n"
                  "Types: deb\nURIs: https://vendor.example/node\nSuites: nodistro\nComponents: main\n")
        config = apt_lists(box.root / "apt", one_line, deb822)
        out = box.root / "out"
        result = box.run(str(out), script="debian-source-list.sh", as_root=True, env={"APT_CONFIG": str(config)})
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual((out / "sources.list").read_text(),
                         "deb-src http://mirror.example/debian bookworm main\n"
                         "deb-src [arch=amd64 signed-by=/k.gpg] http://mirror.example/debian-security bookworm-security main contrib\n")
        self.assertEqual((out / "sources.list.d" / "debian-src.sources").read_text(),
                         "Types: deb-src\nURIs: http://mirror.example/debian\nSuites: bookworm bookworm-updates\n"
                         f"Components: main\nSigned-By:\n{key_block}\n\n")


for group in [AnsweredBeforeAnythingIsInstalled, AWholeBuildIsFoundAndReadWithoutAWrite, CheckedInTheForeground,
              TheBuildOfAUser]:
    twin = f"{group.__name__}ForFFmpeg"
    globals()[twin] = type(twin, (group,), {"LIBRARY": FFMPEG, "__doc__": group.__doc__})
del group, twin


if __name__ == "__main__":
    unittest.main()
