#!/usr/bin/env python3
"""Checks the includes between the folders of src/ and tools/ against the layers'
allowed edges, and fails on any other (and on a circle, which the table cannot hold).

A folder is a directory holding sources (src/codec, src/platform/rtl, tools/pack/cli).
An include is looked for as the compiler looks for it: beside the including file first
("b.h", "sub/b.h", "../x/b.h"), then under src/ ("a/b.h"); a bare "b.h" not beside the
file is, in a folder of a tool (tools/NAME/PART), one in another part of that tool.

The direct edges are the layers' table, cmake/layers.txt (the build links its libraries
from the same table); a folder may include any folder beneath it, directly or through
others.

Usage: include-graph.py [--quiet] [ROOT]; prints one line per folder with the folders it
uses (unless --quiet), then each include against the table with its file and a line
when the table under Layers in docs/architecture.md is not the one --table writes, and exits 1 when there
is one. The build runs it (--quiet) before any layer compiles.
       include-graph.py --table [ROOT]: writes the table as docs/architecture.md's Markdown rows.
"""
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)
SOURCE_ENDINGS = (".h", ".cpp", ".c")

LAYER_TABLE = os.path.join("cmake", "layers.txt")
# The document that shows the table, between these two markers.
TABLE_DOCUMENT = "docs/architecture.md"
TABLE_START = "<!-- the layers' table: scripts/include-graph.py --table -->"
TABLE_END = "<!-- end of the layers' table -->"


def read_layers(root):
    """The table's rows in order: (folder, name, library, folders it may include)."""
    rows = []
    with open(os.path.join(root, LAYER_TABLE), encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.strip()
            if not line or line.startswith("#"):
                continue
            fields = [field.strip() for field in line.split("|")]
            if len(fields) != 4:
                raise SystemExit(f"{LAYER_TABLE}:{number}: four fields separated by | expected")
            rows.append((fields[0], fields[1], fields[2], fields[3].split()))
    return rows


def markdown_table(rows):
    """The documents' table of the layers, one row per folder."""
    names = {folder: name for folder, name, _, _ in rows}
    lines = ["| layer | folder | library | may use |", "|---|---|---|---|"]
    for folder, name, library, uses in rows:
        shown = f"`{library}`" if library != "-" else "a backend, chosen by each program"
        used = ", ".join(names.get(u, u) for u in uses) or "—"
        lines.append(f"| {name} | `{folder}/` | {shown} | {used} |")
    return "\n".join(lines) + "\n"


def readme_table_differs(root, rows):
    """A line saying how the documents' copy of the table differs, or None."""
    with open(os.path.join(root, TABLE_DOCUMENT), encoding="utf-8") as f:
        text = f.read()
    start, end = text.find(TABLE_START), text.find(TABLE_END)
    if start < 0 or end < start:
        return f"{TABLE_DOCUMENT}: the markers of the layers' table are missing"
    if text[start + len(TABLE_START):end].strip("\n") != markdown_table(rows).strip("\n"):
        return f"{TABLE_DOCUMENT}: its layers' table is not {LAYER_TABLE}'s (scripts/include-graph.py --table)"
    return None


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
    beside = os.path.normpath(os.path.join(folder, header))
    if os.path.exists(os.path.join(root, beside)):
        return os.path.dirname(beside)
    if "/" in header:
        return os.path.dirname(os.path.normpath(os.path.join("src", header)))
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
    args = [a for a in sys.argv[1:] if a not in ("--quiet", "--table")]
    quiet = "--quiet" in sys.argv[1:]
    root = args[0] if args else os.path.join(os.path.dirname(__file__), "..")
    rows = read_layers(root)
    if "--table" in sys.argv[1:]:
        sys.stdout.write(markdown_table(rows))
        return 0
    allowed = {folder: uses for folder, _, _, uses in rows}
    reach = closure(allowed)
    edges = {}
    wrong = []
    for folder, path, header, target in includes(root):
        edges.setdefault(folder, set())
        if target == folder:
            continue
        edges[folder].add(target)
        if folder not in allowed:
            wrong.append(f"{path}: folder {folder} is in no layer (add it to the table)")
        elif target not in reach[folder]:
            wrong.append(f'{path}: #include "{header}": {folder} may not use {target}')
    if not quiet:
        for folder in sorted(edges):
            print(f"{folder:22} -> {' '.join(sorted(edges[folder])) or '(nothing)'}")
    differs = readme_table_differs(root, rows)
    if differs:
        wrong.append(differs)
    for line in wrong:
        print(line)
    if wrong:
        print(f"{len(wrong)} fault(s) against the layers' table")
        return 1
    if not quiet:
        print("every include follows the layers' direction")
    return 0


if __name__ == "__main__":
    sys.exit(main())
