# The documents' figures that come from the tests themselves, checked against them
# (scripts/readme-figures.py): the order of make test's steps in the step table of
# docs/architecture.md, and the stop points of docs/using.md the stop-anywhere unit tests count. Target: readme (a step of make
# test); test-steps prints the steps in the order make test runs them.
.PHONY: readme test-steps
TEST_STEPS += readme

test-steps:
	@echo $(TEST_RUN_ORDER)

readme: host
	python3 scripts/readme-figures.py "$$($(MAKE) -s test-steps)" $(HOST)/unit_tests
