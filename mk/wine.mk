# The Windows test programs of the cross build, run under Wine (scripts/wine-run.sh:
# Xvfb when there is no display, the private prefix under the build folder).
# Target: wine-test (a step of `make test`).
.PHONY: wine-test
TEST_STEPS += wine-test

wine-test: cross
	cd $(WIN) && GTEST_COLOR=no bash $(CURDIR)/scripts/wine-run.sh wine_tests.exe --gtest_brief=1
