#!/usr/bin/env python3
"""Checks the includes between the folders of src/ and tools/ against the layers'
allowed edges, and fails on any other (and on a circle, which the table cannot hold).

A folder is a directory holding sources (src/codec, src/platform/rtl, tools/pack/cli).
An include "a/b.h" names a header under src/; a bare "b.h" is one beside the including
file or, in a folder of a tool (tools/NAME/PART), one in another part of that tool.

The direct edges are the layers' (the same as the libraries in cmake/layers.cmake); a
folder may include any folder beneath it, directly or through others:
    rtl <- state <- {codec, installlist};  codec <- payload;
    {payload, installlist} <- install <- ui;  rtl <- vcl <- ui;
    the packer: its compressor uses codec, its payload container codec, payload and
    state, its command line both of those.

Usage: include-graph.py [--quiet] [ROOT]; prints one line per folder with the folders it
uses (unless --quiet), then each include against the table with its file, and exits 1
when there is one. The build runs it before any layer compiles.
"""
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)
SOURCE_ENDINGS = (".h", ".cpp", ".c")

# Each folder and the folders it may include directly.
ALLOWED = {
    "src/platform/rtl": [],
    "src/platform/vcl": ["src/platform/rtl"],
    "src/state": ["src/platform/rtl"],
    "src/codec": ["src/state"],
    "src/installlist": ["src/state"],
    "src/payload": ["src/codec"],
    "src/install": ["src/payload", "src/installlist"],
    "src/ui": ["src/install", "src/platform/vcl"],
    "tools/pack/compressor": ["src/codec"],
    "tools/pack/container": ["src/codec", "src/payload", "src/state"],
    "tools/pack/cli": ["tools/pack/container", "tools/pack/compressor"],
}


def closure(allowed):
    """Every folder each folder may reach, itself excluded."""
    reach = {}

    def visit(folder, trail):
        if folder in reach:
            return reach[folder]
        if folder in trail:
            raise SystemExit("include-graph.py: the table of allowed edges has a circle at " + folder)
        found = set()
        for below in allowed.get(folder, ()):
            found.add(below)
            found |= visit(below, trail + [folder])
        reach[folder] = found
        return found

    for folder in allowed:
        visit(folder, [])
    return reach


def resolve(root, folder, header):
    """The folder that holds an included header, relative to root."""
    if "/" in header:
        return os.path.dirname(os.path.join("src", header))
    if os.path.exists(os.path.join(root, folder, header)):
        return folder
    parts = folder.split("/")
    if len(parts) == 3 and parts[0] == "tools":
        tool = os.path.join(parts[0], parts[1])
        for part in sorted(os.listdir(os.path.join(root, tool))):
            if os.path.exists(os.path.join(root, tool, part, header)):
                return os.path.join(tool, part)
    return folder


def includes(root):
    """(folder, file, target folder) for every include of a header of ours."""
    found = []
    for top in ("src", "tools"):
        for dirpath, _, files in os.walk(os.path.join(root, top)):
            folder = os.path.relpath(dirpath, root)
            for name in sorted(files):
                if not name.endswith(SOURCE_ENDINGS):
                    continue
                with open(os.path.join(dirpath, name), encoding="utf-8", errors="replace") as f:
                    text = f.read()
                for header in INCLUDE.findall(text):
                    found.append((folder, os.path.join(folder, name), header,
                                  resolve(root, folder, header)))
    return found


def main():
    args = [a for a in sys.argv[1:] if a != "--quiet"]
    quiet = len(args) != len(sys.argv) - 1
    root = args[0] if args else os.path.join(os.path.dirname(__file__), "..")
    reach = closure(ALLOWED)
    edges = {}
    wrong = []
    for folder, path, header, target in includes(root):
        edges.setdefault(folder, set())
        if target == folder:
            continue
        edges[folder].add(target)
        if folder not in ALLOWED:
            wrong.append(f"{path}: folder {folder} is in no layer (add it to the table)")
        elif target not in reach[folder]:
            wrong.append(f'{path}: #include "{header}": {folder} may not use {target}')
    if not quiet:
        for folder in sorted(edges):
            print(f"{folder:22} -> {' '.join(sorted(edges[folder])) or '(nothing)'}")
    for line in wrong:
        print(line)
    if wrong:
        print(f"{len(wrong)} include(s) against the layers' direction")
        return 1
    if not quiet:
        print("every include follows the layers' direction")
    return 0


if __name__ == "__main__":
    sys.exit(main())
