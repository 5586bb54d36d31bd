#!/usr/bin/env python3
"""Shows that the include check (include-graph.py) refuses a wrong include planted into
any layer, passes the allowed ones, and refuses a docs/architecture.md whose table
differs. The cases come from the layers' table itself: in a copy of the tree's sources,
the table and docs/architecture.md, every folder of the table gets one planted file per folder it may not reach
(each including a header of that folder, spelt as the code spells it) and one per
folder it may use directly. The check (--quiet, as the build runs it) runs on the copy
once with the wrong ones, once with the allowed ones and once with the documents' table
altered; each run is compared on its exit status and the lines it names.
Run by `make layers`."""
import importlib.util
import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
CHECK = os.path.join(HERE, "include-graph.py")

found = importlib.util.spec_from_file_location("include_graph", CHECK)
graph = importlib.util.module_from_spec(found)
found.loader.exec_module(graph)


def copy_tree(into):
    for top in ("src", "tools"):
        shutil.copytree(os.path.join(ROOT, top), os.path.join(into, top),
                        ignore=shutil.ignore_patterns("*.jpg", "*.png", "*.rc", "*.ico"))
    os.makedirs(os.path.join(into, "cmake"))
    shutil.copy(os.path.join(ROOT, graph.LAYER_TABLE), os.path.join(into, "cmake"))
    os.makedirs(os.path.dirname(os.path.join(into, graph.TABLE_DOCUMENT)), exist_ok=True)
    shutil.copy(os.path.join(ROOT, graph.TABLE_DOCUMENT), os.path.join(into, graph.TABLE_DOCUMENT))


def a_header(folder):
    """One header of a folder (the first by name)."""
    headers = sorted(n for n in os.listdir(os.path.join(ROOT, folder)) if n.endswith(".h"))
    if not headers:
        raise SystemExit(f"include-graph-test.py: {folder} has no header to include")
    return headers[0]


def spelling(into, header_folder, header):
    """The include of a header as the code spells it from a file in folder `into`: by
    its path under src/ for a header of src/, else by its path from the file."""
    if header_folder.startswith("src/"):
        return os.path.relpath(os.path.join(header_folder, header), "src")
    return os.path.relpath(os.path.join(header_folder, header), into)


def cases(rows):
    """(planted file, include, refused) for every folder against every other."""
    allowed = {folder: uses for folder, _, _, uses in rows}
    reach = graph.closure(allowed)
    found = []
    for folder in allowed:
        for other in allowed:
            if other == folder:
                continue
            if other not in reach[folder]:
                refused = True
            elif other in allowed[folder]:
                refused = False
            else:
                continue
            header = spelling(folder, other, a_header(other))
            name = "planted_" + other.replace("/", "_") + ".cpp"
            found.append((os.path.join(folder, name), header, refused))
    return found


def run(work):
    result = subprocess.run([sys.executable, CHECK, "--quiet", work], capture_output=True, text=True)
    return result.returncode, result.stdout


def plant(work, planted):
    for path, header, _ in planted:
        with open(os.path.join(work, path), "w", encoding="utf-8") as f:
            f.write(f'#include "{header}"\n')


def unplant(work, planted):
    for path, _, _ in planted:
        os.remove(os.path.join(work, path))


def main():
    rows = graph.read_layers(ROOT)
    all_cases = cases(rows)
    wrong = [c for c in all_cases if c[2]]
    right = [c for c in all_cases if not c[2]]
    faults = []
    with tempfile.TemporaryDirectory() as work:
        copy_tree(work)

        # Every wrong include named, in every layer, and nothing else.
        plant(work, wrong)
        status, out = run(work)
        unplant(work, wrong)
        named = [line for line in out.splitlines() if ": #include " in line]
        for path, header, _ in wrong:
            if not any(line.startswith(f'{path}: #include "{header}":') for line in named):
                faults.append(f"{path} including {header}: not refused")
        if status != 1 or len(named) != len(wrong):
            faults.append(f"{len(wrong)} wrong includes planted: exit {status}, "
                          f"{len(named)} lines naming one")
        refused_in = {os.path.dirname(path) for path, _, _ in wrong}
        for folder, _, _, _ in rows:
            if folder not in refused_in:
                faults.append(f"{folder}: no wrong include could be planted into it")

        # Every folder may include those the table lets it use.
        plant(work, right)
        status, out = run(work)
        unplant(work, right)
        if status != 0:
            faults.append(f"{len(right)} allowed includes planted: exit {status}: {out.strip()!r}")

        # The documents' table altered: the build's check refuses it.
        readme = os.path.join(work, graph.TABLE_DOCUMENT)
        with open(readme, encoding="utf-8") as f:
            text = f.read()
        row = graph.markdown_table(rows).splitlines()[2]
        if row not in text:
            faults.append(f"{graph.TABLE_DOCUMENT} has no row of the layers' table to alter")
        with open(readme, "w", encoding="utf-8") as f:
            f.write(text.replace(row, row.replace("|", "| altered", 1), 1))
        status, out = run(work)
        if status != 1 or f"{graph.TABLE_DOCUMENT}: its layers' table" not in out:
            faults.append(f"the documents' table altered: expected a refusal naming it, got exit {status}: "
                          f"{out.strip()!r}")

    for line in faults:
        print(line)
    print(f"include check: {len(wrong)} wrong includes into {len(rows)} layers refused, "
          f"{len(right)} allowed ones passed, the documents' altered table refused"
          if not faults else f"include check: {len(faults)} fault(s)")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
