# Entry commands. `make run` and `make test` install what is missing, build, and run.
BUILD ?= build
HOST := $(BUILD)/host

.PHONY: all deps host test unit run clean

all: host

deps:
	bash scripts/install-deps.sh

host: deps
	cmake -S . -B $(HOST) -DCMAKE_BUILD_TYPE=Release >/dev/null
	cmake --build $(HOST) -j2

unit: host
	$(HOST)/unit_tests --gtest_brief=1

test: unit

run: host

clean:
	rm -rf $(BUILD)
