# Fuzzing (tests/fuzz): the targets are built with clang, libFuzzer, AddressSanitizer
# and UndefinedBehaviorSanitizer in their own tree, $(BUILD)/fuzz.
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
# links it).
fuzz-build: payload
	cmake -S tests/fuzz -B $(FUZZ) -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
	  -DVQ3K_PAYLOAD_SOURCE=$(FUZZ_PAYLOAD) >/dev/null
	cmake --build $(FUZZ) -j$(JOBS)
	$(FUZZ)/make_seeds $(FUZZ)/seeds

fuzz: fuzz-build
	bash tests/fuzz/run-fuzz.sh $(FUZZ) $(FUZZ_SECONDS)

fuzz-smoke: fuzz-build
	bash tests/fuzz/run-fuzz.sh $(FUZZ) $(FUZZ_SMOKE_SECONDS)

TEST_STEPS += fuzz-smoke
