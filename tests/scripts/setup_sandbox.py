"""A copy of the set-up scripts in a folder of their own, with stand-ins for
the machine's package database, sudo and apt-get first on PATH, run as a
user that is not root (nobody, where the tests run as root, as CI does).

The copy is a clone in another folder, as a user's would be, and one that
nobody can read wherever the real clone lies. Stand-ins replace only what
would install something or ask the machine's real state of packages; apt's
own reading of source lists runs for real, against a repository on disk."""

import hashlib
import os
import pathlib
import shutil
import stat
import subprocess
import tempfile

REPO = pathlib.Path(__file__).resolve().parents[2]
SCRIPTS = ["build-tsan-qt.sh", "build-tsan-ffmpeg.sh", "tsan-library-cache.sh", "env.sh", "install-deps.sh",
           "debian-source-list.sh"]
QT_VERSION = "5.15.8+dfsg-11+deb12u3"


class Library:
    """One instrumented library's script, package, source and cache."""

    def __init__(self, label, script, package, source, version, older, setting, cache_name):
        self.label, self.script, self.package, self.source = label, script, package, source
        self.version, self.older, self.setting, self.cache_name = version, older, setting, cache_name


QT = Library("Qt", "build-tsan-qt.sh", "libqt5core5a", "qtbase-opensource-src", QT_VERSION,
             "5.15.8+dfsg-11+deb12u1", "VELMORA_QT_TSAN_CACHE", "qt-tsan")
# Debian's FFmpeg version holds an epoch, which a folder name does not.
FFMPEG = Library("FFmpeg", "build-tsan-ffmpeg.sh", "libavcodec59", "ffmpeg", "7:5.1.9-0+deb12u1",
                 "7:5.1.6-0+deb12u1", "VELMORA_FFMPEG_TSAN_CACHE", "ffmpeg-tsan")
NOBODY = 65534
IS_ROOT = os.geteuid() == 0
SETPRIV = shutil.which("setpriv") or "/usr/bin/setpriv"

# dpkg-query over a table of installed packages ("name version [source]"
# lines; a line "* version" stands for every package not named): the formats the
# scripts ask for, and dpkg's own words and status for an unknown package.
FAKE_DPKG_QUERY = r"""#!/bin/bash
format='${Status}'
names=()
for argument in "$@"; do
  case "$argument" in
    -W) ;;
    -f=* | --showformat=*) format="${argument#*=}" ;;
    *) names+=("$argument") ;;
  esac
done
status=0
for name in "${names[@]}"; do
  version="" source=""
  read -r version source < <(awk -v name="$name" '$1 == name { print $2, $3; found = 1; exit } $1 == "*" { any = $2 }
    END { if (!found && any != "") print any }' "$FAKE_INSTALLED") || true
  if [ -z "${version:-}" ]; then
    echo "dpkg-query: no packages found matching $name" >&2
    status=1
    continue
  fi
  out="$format"
  out="${out//'${Status}'/install ok installed}"
  out="${out//'${db:Status-Abbrev}'/ii }"
  out="${out//'${Version}'/$version}"
  out="${out//'${source:Package}'/${source:-$name}}"
  out="${out//'${source:Version}'/$version}"
  printf '%b' "$out"
done
exit $status
"""

# Records each call's arguments, one line each, and succeeds.
FAKE_RECORDER = r"""#!/bin/bash
echo "$(basename "$0") $*" >>"$FAKE_CALLS"
"""

# A sudo whose rule needs a password: -n refuses, anything else would ask.
FAKE_SUDO_WITH_PASSWORD = r"""#!/bin/bash
echo "sudo $*" >>"$FAKE_CALLS"
[ "${1:-}" = -n ] && { echo "sudo: a password is required" >&2; exit 1; }
echo "[sudo] password for $(id -un):" >&2
exit 1
"""

# A passwordless sudo: records the call and runs the command, taking the
# assignments sudo allows on its command line.
FAKE_SUDO_WITHOUT_PASSWORD = r"""#!/bin/bash
echo "sudo $*" >>"$FAKE_CALLS"
[ "${1:-}" = -n ] && shift
exec env "$@"
"""

# What the scripts run besides the stand-ins: a PATH of these alone keeps
# the machine's own sudo and apt-get out of reach.
TOOLS = ["bash", "sh", "env", "id", "grep", "awk", "sed", "cat", "cut", "tr", "sort", "head", "tail",
         "dirname", "basename", "mkdir", "rm", "mv", "cp", "touch", "find", "sha256sum", "mktemp",
         "flock", "date", "rmdir", "ls", "nproc", "apt-config", "apt-cache", "apt-get"]


class Sandbox:
    def __init__(self, library=QT):
        self.library = library
        self._dir = tempfile.TemporaryDirectory(prefix="velmora-setup-")
        self.root = pathlib.Path(self._dir.name)
        self.root.chmod(0o755)
        self.clone = self.root / "clone"
        (self.clone / "scripts").mkdir(parents=True)
        for name in SCRIPTS:
            if (REPO / "scripts" / name).exists():
                shutil.copy2(REPO / "scripts" / name, self.clone / "scripts" / name)
        shutil.copytree(REPO / "scripts" / "qt-tsan-patches", self.clone / "scripts" / "qt-tsan-patches")
        self.bin = self.root / "bin"
        self.bin.mkdir()
        for tool in TOOLS:
            found = shutil.which(tool)
            if found:
                (self.bin / tool).symlink_to(found)
        self.home = self.root / "home"
        self.home.mkdir()
        self.installed = self.root / "installed"
        self.calls = self.root / "calls"
        self.calls.touch()
        self.calls.chmod(0o666)
        self.machine_cache = self.root / "machine-cache"
        self.write_tool("dpkg-query", FAKE_DPKG_QUERY)
        self.set_installed({})
        if IS_ROOT:
            os.chown(self.home, NOBODY, NOBODY)

    def cleanup(self):
        self._dir.cleanup()

    def write_tool(self, name, text):
        path = self.bin / name
        if path.is_symlink() or path.exists():
            path.unlink()
        path.write_text(text)
        path.chmod(0o755)

    def set_installed(self, packages):
        """name: version, or name: (version, source package)."""
        self.installed.write_text("".join(
            f"{name} {' '.join(version) if isinstance(version, tuple) else version}\n"
            for name, version in packages.items()))

    def install_library(self, version=None):
        """The library's package at a version, and every other package."""
        self.set_installed({self.library.package: (version or self.library.version, self.library.source), "*": "1"})

    def user_cache(self):
        return self.home / ".cache" / "velmora" / self.library.cache_name

    def patches_key(self):
        patches = sorted((self.clone / "scripts" / "qt-tsan-patches").glob("*.patch"))
        return hashlib.sha256(b"".join(p.read_bytes() for p in patches)).hexdigest()[:12]

    def run(self, *arguments, script=None, as_root=False, env=None):
        """Runs a script of the copy without a terminal (a session of its own)."""
        environment = {
            "PATH": str(self.bin), "HOME": str(self.home), "LANG": "C.UTF-8",
            "FAKE_INSTALLED": str(self.installed), "FAKE_CALLS": str(self.calls),
            self.library.setting: str(self.machine_cache),
        }
        environment.update(env or {})
        command = [str(self.clone / "scripts" / (script or self.library.script)), *arguments]
        if IS_ROOT and not as_root:
            command = [SETPRIV, f"--reuid={NOBODY}", f"--regid={NOBODY}", "--clear-groups", *command]
        return subprocess.run(command, env=environment, stdin=subprocess.DEVNULL, capture_output=True,
                              text=True, timeout=120, start_new_session=True)

    def recorded_calls(self):
        return self.calls.read_text().splitlines()


def tree(path):
    """Every entry below a folder with its kind, mode, owner and times."""
    path = pathlib.Path(path)
    entries = {}
    for entry in [path, *sorted(path.rglob("*"))]:
        info = entry.lstat()
        entries[str(entry)] = (stat.S_IFMT(info.st_mode), info.st_mode, info.st_uid, info.st_mtime_ns)
    return entries


def make_source_repository(folder, versions, suite="bookworm", library=QT):
    """A Debian repository on disk whose source index offers the library's
    source in these versions: apt reads it as it reads a mirror, without a
    network."""
    folder = pathlib.Path(folder)
    index = folder / "dists" / suite / "main" / "source" / "Sources"
    index.parent.mkdir(parents=True, exist_ok=True)
    index.write_text("".join(
        f"Package: {library.source}\nBinary: {library.package}\nVersion: {version}\n"
        "Maintainer: Nobody <nobody@example.org>\nArchitecture: any\nFormat: 3.0 (quilt)\n"
        f"Directory: pool/main/{library.source[0]}/{library.source}\nFiles:\n"
        f" d41d8cd98f00b204e9800998ecf8427e 0 {library.source}_{version.split(':')[-1]}.dsc\n\n"
        for version in versions))
    data = index.read_bytes()
    (folder / "dists" / suite / "Release").write_text(
        f"Suite: {suite}\nCodename: {suite}\nComponents: main\nArchitectures: amd64\nSHA256:\n"
        f" {hashlib.sha256(data).hexdigest()} {len(data)} main/source/Sources\n")
    for entry in [folder, *folder.rglob("*")]:
        entry.chmod(0o755 if entry.is_dir() else 0o644)


def apt_lists(folder, one_line="", deb822=""):
    """apt's lists in a folder of their own and the APT_CONFIG that names them."""
    folder = pathlib.Path(folder)
    (folder / "sources.list.d").mkdir(parents=True, exist_ok=True)
    (folder / "sources.list").write_text(one_line)
    if deb822:
        (folder / "sources.list.d" / "debian.sources").write_text(deb822)
    config = folder / "apt.conf"
    config.write_text(f'Dir::Etc::sourcelist "{folder}/sources.list";\n'
                      f'Dir::Etc::sourceparts "{folder}/sources.list.d";\n')
    for entry in [folder, *folder.rglob("*")]:
        entry.chmod(0o755 if entry.is_dir() else 0o644)
    return config
