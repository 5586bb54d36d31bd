# The include graph between the folders of src/ and tools/ (scripts/include-graph.py):
# prints which folder uses which and fails on any include against the layers' table
# (cmake/layers.txt) and when docs/architecture.md's copy of the table differs. Then shows that the
# check refuses a wrong include into each lower layer (scripts/include-graph-test.py).
# Target: layers (a step of `make test`; it needs no build).
.PHONY: layers
TEST_STEPS += layers

layers:
	python3 scripts/include-graph.py
	python3 scripts/include-graph-test.py
