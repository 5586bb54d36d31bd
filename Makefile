# Entry commands. `make run` and `make test` install what is missing, build, and run.
#
# Two build trees: build/host (gcc: core library, unit tests under sanitizers, vq3kpack,
# the generated payload, benchmarks) and build/win (mingw-w64: vq3k-setup.exe and the
# Windows test programs). Subsystems add their own steps in mk/*.mk: a fragment appends
# the names of its test targets to TEST_STEPS. `make test` runs the steps in the order
# of TEST_ORDER (the quick and native ones first, then those under Wine, then fuzzing),
# then any step a fragment added that TEST_ORDER does not name; each one runs even when
# an earlier one failed; it prints a summary with the outcome and time of each and
# fails when any failed.
BUILD ?= build
HOST := $(BUILD)/host
WIN := $(BUILD)/win
JOBS ?= 2
TEST_STEPS := unit
TEST_ORDER := layers unit wine-test e2e fuzz-smoke
MAKEFLAGS += --no-print-directory

.PHONY: all deps host cross unit test run clean

all: host cross

deps:
	@bash scripts/install-deps.sh

# A maker's payload from anywhere: MANIFEST=FILE and FILES="DIR..." (the folders that
# hold its files, VQ3K.EXE included; default: the manifest's own folder). Every
# configuration of the host tree passes both, empty for the default product, so that
# a later build without them goes back to product/.
MANIFEST ?=
FILES ?=
space := $(subst ,, )
HOST_CONFIGURE := cmake -S . -B $(HOST) -DCMAKE_BUILD_TYPE=Release \
  -DVQ3K_MANIFEST=$(if $(MANIFEST),$(abspath $(MANIFEST))) \
  "-DVQ3K_FILES=$(subst $(space),;,$(strip $(if $(FILES),$(abspath $(FILES)))))"

host: deps
	$(HOST_CONFIGURE) >/dev/null
	cmake --build $(HOST) -j$(JOBS)

unit: host
	$(HOST)/unit_tests --gtest_brief=1

include mk/*.mk

# The builds come first: when one fails, no test step runs.
test: all
	@failed=0; summary=""; \
	for step in $(filter $(TEST_STEPS),$(TEST_ORDER)) $(filter-out $(TEST_ORDER),$(TEST_STEPS)); do \
	  echo "==> make test: $$step"; start=$$(date +%s); \
	  if $(MAKE) $$step; then result=passed; else result=FAILED; failed=$$((failed + 1)); fi; \
	  summary="$$summary$$(printf '  %-8s %-24s %4ss' $$result $$step $$(( $$(date +%s) - start )))\n"; \
	done; \
	echo; echo "==> make test summary"; printf "$$summary"; \
	if [ $$failed -eq 0 ]; then echo "==> make test: all steps passed"; \
	else echo "==> make test: $$failed step(s) FAILED"; exit 1; fi

clean:
	rm -rf $(BUILD)
