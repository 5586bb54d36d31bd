# The release: `make release` builds dist/vq3k-setup.exe and dist/SHA256SUMS
# (scripts/release.sh), signed with Authenticode when SIGN_CERT and SIGN_KEY, or
# SIGN_PKCS12 (and SIGN_PASS), are set; SIGN_TIMESTAMP=URL adds a time stamp.
# Test steps: release-signing (tests/release/signing-test.sh: a throw-away certificate,
# verification, a tampered byte, an e2e install of the signed exe) and reproducible (a
# second Windows build tree gives the same exe).
DIST ?= dist

.PHONY: release release-signing reproducible
TEST_STEPS += release-signing reproducible

release: cross
	bash scripts/release.sh $(WIN)/vq3k-setup.exe $(DIST)

release-signing: cross
	bash tests/release/signing-test.sh $(WIN) $(BUILD)/release-test

reproducible: cross
	JOBS=$(JOBS) bash tests/release/reproducible-test.sh $(WIN) $(BUILD)/reproducible
