# The release: `make release` builds dist/vq3k-setup.exe, dist/SHA256SUMS and dist/SOURCE
# (scripts/release.sh), signed with Authenticode when SIGN_CERT and SIGN_KEY, or
# SIGN_PKCS12 (with SIGN_PASS_FILE, or SIGN_PASS in the environment), are set;
# SIGN_TIMESTAMP=URL adds a time stamp. A tree with uncommitted changes is refused
# before anything is built (RELEASE_DIRTY=1 builds it anyway, with a warning); so are
# signing files that are missing, unreadable or no PEM certificate and key of one pair.
# The PKCS#12 password is refused on make's command line, where ps and the shell's
# history keep it (the check reads only where SIGN_PASS came from, never its value).
# Test steps: release-signing (tests/release/signing-test.sh: a throw-away certificate,
# verification, a tampered byte, an e2e install of the signed exe) and reproducible (a
# second Windows build tree gives the same exe) and maker-paths (MANIFEST, FILES and the
# signing files given as a maker gives them, and each refusal before the build).
DIST ?= dist

.PHONY: release release-signing reproducible maker-paths
TEST_STEPS += release-signing reproducible maker-paths

ifneq ($(filter release,$(MAKECMDGOALS)),)
ifeq ($(origin SIGN_PASS),command line)
$(error SIGN_PASS on make's command line stays in ps and the shell's history: put the password in a file only you can read and give SIGN_PASS_FILE=FILE, or export SIGN_PASS in the environment; nothing was built)
endif
endif

# The signing files' paths word for word, as the shell passed them (see the Makefile on
# MANIFEST=): release.sh takes a relative one from the folder make was started in.
export VQ3K_GIVEN_SIGN_CERT := $(value SIGN_CERT)
export VQ3K_GIVEN_SIGN_KEY := $(value SIGN_KEY)
export VQ3K_GIVEN_SIGN_PKCS12 := $(value SIGN_PKCS12)
export VQ3K_GIVEN_SIGN_PASS_FILE := $(value SIGN_PASS_FILE)

# Every input is checked before the build: the source tree, the signing files, the
# maker's manifest and folders.
release:
	@bash scripts/release.sh --check
	@bash scripts/maker-inputs.sh check
	@$(MAKE) cross
	ORIGIN=$(abspath $(HOST))/payload/origin.txt bash scripts/release.sh $(WIN)/vq3k-setup.exe $(DIST)

release-signing: cross
	bash tests/release/signing-test.sh $(WIN) $(BUILD)/release-test

# A maker's paths (spaces, relative to his own folder) and the refusals before a build,
# on a configuration of its own (tests/release/maker-inputs-test.sh).
maker-paths:
	bash tests/release/maker-inputs-test.sh $(BUILD)/maker-paths

reproducible: cross
	JOBS=$(JOBS) bash tests/release/reproducible-test.sh $(WIN) $(BUILD)/reproducible
