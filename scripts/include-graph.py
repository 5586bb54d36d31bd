#!/usr/bin/env python3
"""Lists which folders of src/ and tools/ include headers of which others, and fails
when the folders include each other in a circle.

A folder is a directory holding sources (src/codec, src/platform/rtl, tools/pack). An
include "a/b.h" names a header under src/; a bare "b.h" is one beside the including
file. Usage: include-graph.py [ROOT]; prints one line per folder with the folders it
uses, then any cycle found, and exits 1 when there is one.
"""
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)
SOURCE_ENDINGS = (".h", ".cpp", ".c")


def folder_edges(root):
    edges = {}
    for top in ("src", "tools"):
        for dirpath, _, files in os.walk(os.path.join(root, top)):
            folder = os.path.relpath(dirpath, root)
            for name in files:
                if not name.endswith(SOURCE_ENDINGS):
                    continue
                with open(os.path.join(dirpath, name), encoding="utf-8", errors="replace") as f:
                    text = f.read()
                for header in INCLUDE.findall(text):
                    if "/" in header:
                        target = os.path.dirname(os.path.join("src", header))
                    else:
                        target = folder
                    if target != folder:
                        edges.setdefault(folder, set()).add(target)
                    else:
                        edges.setdefault(folder, set())
    return edges


def find_cycle(edges):
    """One cycle as a list of folders, or None."""
    state = {}
    stack = []

    def visit(node):
        state[node] = "open"
        stack.append(node)
        for nxt in sorted(edges.get(node, ())):
            if state.get(nxt) == "open":
                return stack[stack.index(nxt):] + [nxt]
            if nxt not in state:
                found = visit(nxt)
                if found:
                    return found
        stack.pop()
        state[node] = "done"
        return None

    for node in sorted(edges):
        if node not in state:
            found = visit(node)
            if found:
                return found
    return None


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..")
    edges = folder_edges(root)
    for folder in sorted(edges):
        print(f"{folder:22} -> {' '.join(sorted(edges[folder])) or '(nothing)'}")
    cycle = find_cycle(edges)
    if cycle:
        print("include cycle between folders: " + " -> ".join(cycle))
        return 1
    print("no include cycle between folders")
    return 0


if __name__ == "__main__":
    sys.exit(main())
