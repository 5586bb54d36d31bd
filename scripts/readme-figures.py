#!/usr/bin/env python3
"""The documents' figures that the tests themselves give, checked against them so that
they cannot drift: the order of the steps of `make test` (the step table under "Tests" in
docs/architecture.md), and the stop points of the stop-anywhere tests (the table under
"When something goes wrong" in docs/using.md).

  scripts/readme-figures.py STEPS UNIT_TESTS   STEPS: the steps in the order make test
                                               runs them (`make -s test-steps`);
                                               UNIT_TESTS: the host build's unit_tests

Prints each figure beside the document's and exits with status 1 when any differs,
naming the document's line and what to write there.
"""
import re
import subprocess
import sys
from pathlib import Path

DOCS = Path(__file__).resolve().parent.parent / "docs"
STEPS_DOCUMENT = DOCS / "architecture.md"
STOPS_DOCUMENT = DOCS / "using.md"

# The stop-anywhere tests print "stop points of an installation: 43"; docs/using.md says
# "an installation (43 calls), an overwrite (66), ...".
STOP_TESTS = "StopAnywhereTest.*"
STOP_KINDS = [
    ("an installation", "an installation ({} calls)"),
    ("an overwrite", "an overwrite ({})"),
    ("a failing installation", "a failing installation taking back its files ({})"),
    ("an uninstall", "an uninstall ({})"),
]


def readme_steps(lines):
    """The steps of the table that opens with | step | what runs |, in its order."""
    steps, inside = [], False
    for number, line in enumerate(lines, 1):
        if line.startswith("| step | what runs |"):
            inside = True
            continue
        if inside:
            match = re.match(r"\| `([a-z0-9-]+)` \|", line)
            if match:
                steps.append(match.group(1))
            elif not line.startswith("|---"):
                return steps, number
    return steps, len(lines)


def main():
    if len(sys.argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    run_order = sys.argv[1].split()
    failures = 0

    steps, table_end = readme_steps(STEPS_DOCUMENT.read_text().splitlines())
    print(f"make test's steps:  {' '.join(run_order)}")
    print(f"the step table:     {' '.join(steps)}")
    if steps != run_order:
        print(f"readme-figures: docs/architecture.md's step table (ending at line {table_end}) lists the steps "
              f"in another order than make test runs them: give its rows in the order "
              f"{' '.join(run_order)}", file=sys.stderr)
        failures += 1

    output = subprocess.run([sys.argv[2], f"--gtest_filter={STOP_TESTS}", "--gtest_brief=1"],
                            capture_output=True, text=True)
    if output.returncode != 0:
        print(f"readme-figures: the stop-anywhere tests failed:\n{output.stdout}{output.stderr}", file=sys.stderr)
        return 1
    counts = dict(re.findall(r"^stop points of (.+): (\d+)$", output.stdout, re.M))
    text = STOPS_DOCUMENT.read_text()
    for kind, shown in STOP_KINDS:
        if kind not in counts:
            print(f"readme-figures: the stop-anywhere tests printed no count for {kind}", file=sys.stderr)
            failures += 1
            continue
        wanted = shown.format(counts[kind])
        print(f"stop points of {kind}: {counts[kind]} (docs/using.md: {'the same' if wanted in text else 'differs'})")
        if wanted not in text:
            pattern = re.escape(shown).replace(r"\{\}", r"\d+")
            found = re.search(pattern, text)
            where = (f"line {text.count(chr(10), 0, found.start()) + 1} says \"{found.group(0)}\""
                     if found else "has no such figure")
            print(f"readme-figures: docs/using.md {where}; the test counts \"{wanted}\"", file=sys.stderr)
            failures += 1
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
