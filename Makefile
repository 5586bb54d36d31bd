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
TEST_ORDER := layers unit readme wine-test e2e fuzz-smoke
MAKEFLAGS += --no-print-directory

.PHONY: all deps host-configure host cross unit test run clean

all: host cross

deps:
	@bash scripts/maker-inputs.sh check
	@bash scripts/install-deps.sh

# A maker's payload from anywhere: MANIFEST=FILE and FILES="DIR..." (the folders that
# hold its files, VQ3K.EXE included; default: the manifest's own folder). Any path a
# shell can pass: spaces and dollar signs stay as given, and a relative path is taken
# from the folder make was started in (the shell's PWD, before any -C), which every
# sub-make inherits. scripts/maker-inputs.sh checks both before anything is built (deps
# runs it first) and configures the host tree with them; every configuration passes
# both, empty for the default product, so that a later build without them goes back to
# product/.
MANIFEST ?=
FILES ?=
ifndef VQ3K_START_DIR
VQ3K_START_DIR := $(or $(PWD),$(CURDIR))
endif
export VQ3K_START_DIR
export VQ3K_GIVEN_MANIFEST := $(value MANIFEST)
export VQ3K_GIVEN_FILES := $(value FILES)
HOST_CONFIGURE := bash scripts/maker-inputs.sh configure $(HOST)

# A setting of ours misspelt on the command line would be ignored without a word (a
# release then built unsigned): such a name is refused before anything is built.
VQ3K_SETTINGS := MANIFEST FILES SIGN_CERT SIGN_KEY SIGN_PKCS12 SIGN_PASS_FILE SIGN_PASS SIGN_TIMESTAMP
VQ3K_MISSPELT := $(strip $(foreach name,$(.VARIABLES),$(if $(filter command line,$(origin $(name))),$(filter-out \
  $(VQ3K_SETTINGS),$(filter SIGN_% MANIFEST_% FILES_% MANIFESTS FILE,$(name))))))
ifneq ($(VQ3K_MISSPELT),)
$(error $(firstword $(VQ3K_MISSPELT)) is no setting of this build (they are: $(VQ3K_SETTINGS)); nothing was built)
endif

host-configure: deps
	$(HOST_CONFIGURE)

host: host-configure
	cmake --build $(HOST) -j$(JOBS)

unit: host
	$(HOST)/unit_tests --gtest_brief=1

include mk/*.mk

# The steps of make test in the order it runs them (`make -s test-steps` prints them).
TEST_RUN_ORDER = $(filter $(TEST_STEPS),$(TEST_ORDER)) $(filter-out $(TEST_ORDER),$(TEST_STEPS))

# The builds come first: when one fails, no test step runs.
test: all
	@failed=0; summary=""; \
	for step in $(TEST_RUN_ORDER); do \
	  echo "==> make test: $$step"; start=$$(date +%s); \
	  if $(MAKE) $$step; then result=passed; else result=FAILED; failed=$$((failed + 1)); fi; \
	  summary="$$summary$$(printf '  %-8s %-24s %4ss' $$result $$step $$(( $$(date +%s) - start )))\n"; \
	done; \
	echo; echo "==> make test summary"; printf "$$summary"; \
	if [ $$failed -eq 0 ]; then echo "==> make test: all steps passed"; \
	else echo "==> make test: $$failed step(s) FAILED"; exit 1; fi

clean:
	rm -rf $(BUILD)
