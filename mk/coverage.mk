# Coverage: which lines and branches of src/ and tools/ the host unit tests never run.
# Its own build tree, $(BUILD)/coverage (preset coverage: the host build with gcov's
# counters in every file, -O0, and the unit tests' layers without the sanitizers, whose
# checks would count as branches), then the unit tests and gcovr's report of the counts:
#   $(COVERAGE)/report/index.html   every file, line by line, with its branches
#   $(COVERAGE)/coverage.txt        per file: lines, and the lines no test runs
#   $(COVERAGE)/summary.txt         per folder: lines and branches, the files least
#                                   covered, and the files this build does not compile
#                                   (the Windows code, run by the tests under Wine)
# Branches that only exceptions take (the library's throws) or that the compiler proved
# unreachable are left out. The figures show where the tests are blind; no step checks
# them. Target: coverage (not a step of make test: it builds a third tree).
COVERAGE := $(BUILD)/coverage

.PHONY: coverage coverage-build

coverage-build: deps
	cmake --preset coverage -B $(COVERAGE) >/dev/null
	cmake --build $(COVERAGE) -j$(JOBS) --target unit_tests

coverage: coverage-build
	find $(COVERAGE) -name '*.gcda' -delete
	$(COVERAGE)/unit_tests --gtest_brief=1
	rm -rf $(COVERAGE)/report && mkdir -p $(COVERAGE)/report
	gcovr --root . --object-directory $(COVERAGE) --filter 'src/' --filter 'tools/' \
	  --exclude-unreachable-branches --exclude-throw-branches \
	  --html-details $(COVERAGE)/report/index.html --txt $(COVERAGE)/coverage.txt \
	  --json-summary $(COVERAGE)/coverage.json
	python3 scripts/coverage-summary.py $(COVERAGE)/coverage.json . | tee $(COVERAGE)/summary.txt
