# The pictures of docs/, drawn from their Graphviz sources: `make docs` renders each
# docs/NAME.dot to docs/NAME.svg with dot. It installs nothing: without dot
# (apt-get install -y graphviz) it says so and fails, and the committed SVGs stay as
# they are. Not a step of `make test`, which needs no Graphviz.
.PHONY: docs

DOCS_DOT := $(wildcard docs/*.dot)

docs:
	@command -v dot >/dev/null 2>&1 || { \
	  echo "make docs: Graphviz's dot is not installed (apt-get install -y graphviz)" >&2; exit 1; }
	@for source in $(DOCS_DOT); do \
	  dot -Tsvg "$$source" -o "$${source%.dot}.svg" && echo "rendered $${source%.dot}.svg" || exit 1; \
	done
