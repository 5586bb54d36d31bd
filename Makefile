# Entry commands. `make run` and `make test` install what is missing, build, and run.
#
# Two build trees: build/host (gcc: core library, unit tests under sanitizers, vq3kpack,
# the generated payload, benchmarks) and build/win (mingw-w64: vq3k-setup.exe and the
# Windows test programs). Subsystems add their own steps in mk/*.mk: a fragment appends
# the names of its test targets to TEST_STEPS; `make test` runs the unit tests first,
# then every step, and fails when any fails.
BUILD ?= build
HOST := $(BUILD)/host
WIN := $(BUILD)/win
JOBS ?= 2
TEST_STEPS :=

.PHONY: all deps host cross unit test run clean

all: host cross

deps:
	bash scripts/install-deps.sh

host: deps
	cmake -S . -B $(HOST) -DCMAKE_BUILD_TYPE=Release >/dev/null
	cmake --build $(HOST) -j$(JOBS)

unit: host
	$(HOST)/unit_tests --gtest_brief=1

-include mk/*.mk

test: unit $(TEST_STEPS)
	@echo "make test: all steps passed (unit $(TEST_STEPS))"

clean:
	rm -rf $(BUILD)
