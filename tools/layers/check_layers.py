#!/usr/bin/env python3
"""Lists every #include and CMake link that points to a higher layer.

The layers are those of layers.map (folder prefix -> layer). An upward
dependency fails the check unless it stands in upward-allowed.txt (forced
by the layout, with its reason) or upward-known.txt (debt still to be
paid off). A known entry that no longer occurs fails too, so the list only
shrinks: whoever removes an upward dependency removes its line.

  check_layers.py <repository root>           check
  check_layers.py <repository root> --list    print every upward dependency
  --config <folder>   read layers.map and the two lists from another folder
"""
import fnmatch
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE_EXTENSIONS = (".h", ".hpp", ".cpp", ".cc", ".c", ".inl")
INCLUDE = re.compile(r'^\s*#\s*include\s*[<"]([^">]+)[">]', re.M)
LIBRARY_CALL = re.compile(r'\b(velmora_library|add_library|target_link_libraries)\s*\(([^)]*)\)', re.S)
CMAKE_KEYWORDS = {"PUBLIC", "PRIVATE", "INTERFACE", "SOURCES", "PUBLIC_DEPS", "PRIVATE_DEPS",
                  "QT", "STATIC", "SHARED", "OBJECT", "ALIAS"}


def read_map(path):
    prefixes = []
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.split("#", 1)[0].strip()
            if not line:
                continue
            prefix, layer = line.split()
            prefixes.append((prefix.rstrip("/"), int(layer)))
    # Longest prefix first, so a sub-folder's own line wins.
    prefixes.sort(key=lambda p: -len(p[0]))
    return prefixes


def layer_of(relpath, prefixes):
    for prefix, layer in prefixes:
        if relpath == prefix or relpath.startswith(prefix + "/"):
            return layer
    return None


def read_entries(path):
    entries = set()
    if not os.path.exists(path):
        return entries
    with open(path, encoding="utf-8") as f:
        for line in f:
            entry = line.split("#", 1)[0].strip()
            if entry:
                entries.add(" ".join(entry.split()))
    return entries


def mapped_files(root, prefixes):
    tops = sorted({p.split("/")[0] for p, _ in prefixes})
    for top in tops:
        for folder, dirs, files in os.walk(os.path.join(root, top)):
            dirs.sort()
            for name in sorted(files):
                rel = os.path.relpath(os.path.join(folder, name), root).replace(os.sep, "/")
                if layer_of(rel, prefixes) is not None:
                    yield rel


def upward_includes(root, prefixes, files):
    found = []
    for rel in files:
        if not rel.endswith(SOURCE_EXTENSIONS):
            continue
        source_layer = layer_of(rel, prefixes)
        with open(os.path.join(root, rel), encoding="utf-8", errors="replace") as f:
            text = f.read()
        for included in INCLUDE.findall(text):
            candidates = [included, os.path.normpath(os.path.join(os.path.dirname(rel), included))]
            for target in candidates:
                target = target.replace(os.sep, "/")
                if os.path.isfile(os.path.join(root, target)):
                    target_layer = layer_of(target, prefixes)
                    if target_layer is not None and target_layer > source_layer:
                        found.append("include %s -> %s" % (rel, target))
                    break
    return found


def cmake_libraries(root, files):
    """Library name -> folder, and library name -> the names it links."""
    folders, links = {}, {}
    for rel in files:
        if os.path.basename(rel) != "CMakeLists.txt":
            continue
        with open(os.path.join(root, rel), encoding="utf-8") as f:
            text = re.sub(r"#[^\n]*", "", f.read())
        folder = os.path.dirname(rel)
        for call, body in LIBRARY_CALL.findall(text):
            words = body.split()
            if not words:
                continue
            name = words[0]
            if call in ("velmora_library", "add_library"):
                folders.setdefault(name, folder)
            deps = links.setdefault(name, set())
            collecting = call == "target_link_libraries"
            for word in words[1:]:
                if word in ("PUBLIC_DEPS", "PRIVATE_DEPS"):
                    collecting = True
                elif word in ("SOURCES", "QT"):
                    collecting = False
                elif collecting and word not in CMAKE_KEYWORDS:
                    deps.add(word)
    return folders, links


def upward_links(prefixes, folders, links):
    found = []
    for name, deps in sorted(links.items()):
        if name not in folders:
            continue
        own = layer_of(folders[name], prefixes)
        for dep in sorted(deps):
            if dep in folders:
                other = layer_of(folders[dep], prefixes)
                if other is not None and own is not None and other > own:
                    found.append("link %s -> %s" % (name, dep))
    return found


def main(argv):
    if len(argv) < 2:
        print(__doc__)
        return 2
    root = os.path.abspath(argv[1])
    config = argv[argv.index("--config") + 1] if "--config" in argv else HERE
    prefixes = read_map(os.path.join(config, "layers.map"))
    files = list(mapped_files(root, prefixes))
    folders, links = cmake_libraries(root, files)
    found = upward_includes(root, prefixes, files) + upward_links(prefixes, folders, links)
    if "--list" in argv:
        print("\n".join(found))
        return 0
    allowed = read_entries(os.path.join(config, "upward-allowed.txt"))
    known = read_entries(os.path.join(config, "upward-known.txt"))
    # Allowed entries may be patterns ("include viewmodes/modes/* -> screens/*");
    # known debt is listed one dependency per line.
    def is_allowed(entry):
        return any(fnmatch.fnmatchcase(entry, pattern) for pattern in allowed)
    new = [entry for entry in found if not is_allowed(entry) and entry not in known]
    gone = sorted((known - set(found))
                  | {p for p in allowed if not any(fnmatch.fnmatchcase(e, p) for e in found)})
    for entry in new:
        print("upward dependency: %s" % entry)
    for entry in gone:
        print("no longer occurs, remove its line: %s" % entry)
    includes = sum(1 for e in found if e.startswith("include "))
    print("%d upward includes, %d upward links (%d allowed, %d known debt)"
          % (includes, len(found) - includes, len(allowed), len(known)))
    if new:
        print("A library may depend only on its own layer and those below "
              "(tools/layers/layers.map). Reach up through an interface the lower "
              "layer owns and the higher layer installs at start-up (docs/ARCHITECTURE.md).")
    return 1 if new or gone else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
