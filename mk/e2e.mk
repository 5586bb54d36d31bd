# The end-to-end suite: the real vq3k-setup.exe under Wine (Xvfb when there is no
# display), driven through its window by tests/e2e's driver. Screenshots of the screens
# are kept in build/e2e/shots. Target: e2e (a step of `make test`).
.PHONY: e2e
TEST_STEPS += e2e

e2e: exe
	bash tests/e2e/run-e2e.sh $(BUILD)/e2e
