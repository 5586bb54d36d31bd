#!/usr/bin/env python3
"""Sums gcovr's per-file coverage (--json-summary) by folder, for `make coverage`.

Usage: coverage-summary.py SUMMARY.json ROOT; prints, per folder of src/ and tools/
(a folder as the layers' table has them: src/codec, src/platform/rtl, tools/pack/cli),
its lines and branches run by the tests, then the whole, the files with the most lines
no test runs, and the sources of those folders that have no counts (not in the programs the tests
run: the Windows code), so that a file no test could reach is not silently missing."""
import json
import os
import sys

LEAST_SHOWN = 15


def percent(covered, total):
    return f"{100.0 * covered / total:5.1f}%" if total else "    -"


def main():
    summary_path, root = sys.argv[1], sys.argv[2]
    with open(summary_path, encoding="utf-8") as f:
        files = json.load(f)["files"]
    folders = {}
    measured = set()
    for entry in files:
        path = entry["filename"]
        measured.add(path)
        folder = os.path.dirname(path)
        sums = folders.setdefault(folder, [0, 0, 0, 0])
        sums[0] += entry["line_covered"]
        sums[1] += entry["line_total"]
        sums[2] += entry["branch_covered"]
        sums[3] += entry["branch_total"]
    print(f"{'folder':24} {'lines':>15} {'':>6} {'branches':>15} {'':>6}")
    whole = [0, 0, 0, 0]
    for folder in sorted(folders):
        lc, lt, bc, bt = folders[folder]
        whole = [a + b for a, b in zip(whole, folders[folder])]
        print(f"{folder:24} {lc:>7}/{lt:<7} {percent(lc, lt)} {bc:>7}/{bt:<7} {percent(bc, bt)}")
    lc, lt, bc, bt = whole
    print(f"{'all':24} {lc:>7}/{lt:<7} {percent(lc, lt)} {bc:>7}/{bt:<7} {percent(bc, bt)}")

    print(f"\nthe {LEAST_SHOWN} files with the most lines no test runs (lines, branches):")
    by_missed = sorted(files, key=lambda e: e["line_covered"] - e["line_total"])
    for entry in by_missed[:LEAST_SHOWN]:
        missed = entry["line_total"] - entry["line_covered"]
        print(f"  {entry['filename']:48} {missed:>4} lines not run  "
              f"{percent(entry['line_covered'], entry['line_total'])} "
              f"{percent(entry['branch_covered'], entry['branch_total'])}")

    unmeasured = []
    for folder in sorted(folders):
        for name in sorted(os.listdir(os.path.join(root, folder))):
            path = os.path.join(folder, name)
            if name.endswith(".cpp") and path not in measured:
                unmeasured.append(path)
    print("\nsources with no counts (not in the programs the tests run: the Windows code):")
    for path in unmeasured:
        print(f"  {path}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
