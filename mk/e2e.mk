# The end-to-end suite: the real vq3k-setup.exe under Wine (Xvfb when there is no
# display), driven through its window by tests/e2e's driver, whose scenarios are
# GoogleTest tests. Screenshots of the screens are kept in build/e2e/shots. Targets: e2e
# (a step of `make test`); e2e-repeat runs the whole suite N times (default 20) into
# build/e2e-repeat (tests/e2e/repeat-e2e.sh) and prints how many runs passed. FILTER (a
# --gtest_filter, e.g. FILTER='Roads.*') chooses the tests of either.
.PHONY: e2e e2e-repeat
TEST_STEPS += e2e
N ?= 20
FILTER ?= *

e2e: exe
	bash tests/e2e/run-e2e.sh $(BUILD)/e2e '$(FILTER)'

e2e-repeat: exe
	bash tests/e2e/repeat-e2e.sh $(N) $(BUILD)/e2e-repeat '$(FILTER)'
