# The include graph between the folders of src/ and tools/ (scripts/include-graph.py):
# prints which folder uses which and fails on a cycle. Target: layers (a step of
# `make test`; it needs no build).
.PHONY: layers
TEST_STEPS += layers

layers:
	python3 scripts/include-graph.py
