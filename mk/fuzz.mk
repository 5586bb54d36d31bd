# Fuzzing (tests/fuzz): the targets are built with clang, libFuzzer, AddressSanitizer
# and UndefinedBehaviorSanitizer in their own tree, $(BUILD)/fuzz (preset fuzz: the
# layers in their fuzz flavour).
#   make fuzz [FUZZ_SECONDS=600]   runs every target that long, prints executions and
#                                  findings per target (bench/fuzz/RESULTS.md keeps them)
#   make fuzz-smoke                a few seconds per target; part of make test
#   FUZZ_TIMEOUT=N                 seconds one input may take before it counts as a
#                                  finding (10); more for a run at low priority on a
#                                  busy machine, which can wait that long for a core
FUZZ := $(BUILD)/fuzz
FUZZ_SECONDS ?= 300
FUZZ_SMOKE_SECONDS ?= 6

.PHONY: fuzz-build fuzz fuzz-smoke

FUZZ_PAYLOAD := $(abspath $(HOST))/payload/payload_data.cpp

# The host build's payload comes first: the seeds are made from it (the seed maker
# links it). A tree configured from another source folder (tests/fuzz, before the fuzz
# build was a preset of the top one) is configured afresh.
fuzz-build: payload
	@if [ -f $(FUZZ)/CMakeCache.txt ] && ! grep -qx "CMAKE_HOME_DIRECTORY:INTERNAL=$(CURDIR)" \
	    $(FUZZ)/CMakeCache.txt; then rm -rf $(FUZZ)/CMakeCache.txt $(FUZZ)/CMakeFiles; fi
	cmake --preset fuzz -B $(FUZZ) -DVQ3K_PAYLOAD_SOURCE=$(FUZZ_PAYLOAD) >/dev/null
	cmake --build $(FUZZ) -j$(JOBS)
	$(FUZZ)/make_seeds $(FUZZ)/seeds

fuzz: fuzz-build
	bash tests/fuzz/run-fuzz.sh $(FUZZ) $(FUZZ_SECONDS)

fuzz-smoke: fuzz-build
	bash tests/fuzz/run-fuzz.sh $(FUZZ) $(FUZZ_SMOKE_SECONDS)

TEST_STEPS += fuzz-smoke
