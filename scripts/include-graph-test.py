#!/usr/bin/env python3
"""Shows that the include check (include-graph.py) fails on a wrong include into each
lower layer and passes the allowed ones: each case plants one file in a copy of the
tree's sources and the layers' table, runs the check (--quiet) on the copy, and compares
its exit status and the line it names. Run by `make layers`."""
import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)

# (file planted, header it includes, True when the check must refuse it)
CASES = [
    ("src/format/planted.cpp", "state/arena.h", True),
    ("src/format/planted.cpp", "codec/codec.h", True),
    ("src/format/planted.cpp", "installlist/list_file.h", True),
    ("src/format/planted.cpp", "platform/rtl/rtl.h", False),
    ("src/state/planted.cpp", "codec/codec.h", True),
    ("src/state/planted.cpp", "format/block_archive.h", False),
    ("src/installlist/planted.cpp", "payload/extract_block.h", True),
    ("src/installlist/planted.cpp", "format/list_container.h", False),
    ("src/payload/planted.cpp", "format/block_archive.h", False),
    ("tools/pack/container/planted.cpp", "format/payload_block.h", False),
    ("tools/pack/compressor/planted.cpp", "payload/extract_block.h", True),
]


def copy_tree(into):
    for top in ("src", "tools"):
        shutil.copytree(os.path.join(ROOT, top), os.path.join(into, top),
                        ignore=shutil.ignore_patterns("*.jpg", "*.png", "*.rc", "*.ico"))
    os.makedirs(os.path.join(into, "cmake"))
    shutil.copy(os.path.join(ROOT, "cmake", "layers.txt"), os.path.join(into, "cmake"))


def main():
    faults = []
    with tempfile.TemporaryDirectory() as work:
        copy_tree(work)
        for planted, header, refused in CASES:
            path = os.path.join(work, planted)
            with open(path, "w", encoding="utf-8") as f:
                f.write(f'#include "{header}"\n')
            run = subprocess.run([sys.executable, os.path.join(HERE, "include-graph.py"), "--quiet", work],
                                 capture_output=True, text=True)
            os.remove(path)
            named = f'{planted}: #include "{header}"' in run.stdout
            if refused and (run.returncode != 1 or not named):
                faults.append(f"{planted} including {header}: expected a refusal naming it, "
                              f"got exit {run.returncode}: {run.stdout.strip()!r}")
            if not refused and run.returncode != 0:
                faults.append(f"{planted} including {header}: expected a pass, "
                              f"got exit {run.returncode}: {run.stdout.strip()!r}")
    for line in faults:
        print(line)
    print(f"include check: {len(CASES) - len(faults)} of {len(CASES)} planted includes judged as expected")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
