# `make run`: builds what the demo needs (the host build's vq3kpack and payload,
# vq3k-setup.exe and the e2e driver; no unit tests or benchmarks) and starts the
# installer under Wine (scripts/demo-run.sh: in the window of a display when there is
# one, else a walk through a real installation on Xvfb with a screenshot of every
# screen). `make stub-size` prints the installer's size and its size without the
# payload blocks and the banner picture.
.PHONY: run stub-size

run: exe
	bash scripts/demo-run.sh

stub-size: exe
	bash scripts/stub-size.sh
