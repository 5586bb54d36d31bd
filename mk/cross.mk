# The cross build: build/win with mingw-w64 (cmake/mingw-w64.cmake). It carries the
# payload that the host build generates (the packer's output, target payload); without
# it the configuration fails. wine_tests.exe carries the host build's libjpeg decode of
# the banner, to compare the Windows codec's with. Built for size (MinSizeRel: -Os), as
# the installer's whole stub ships in every download.
# Targets: payload (the host build's vq3kpack, payload and banner reference alone),
# cross (every Windows program), exe (vq3k-setup.exe and the e2e driver alone). Each
# takes a maker's payload: make exe MANIFEST=FILE FILES="DIR..." (Makefile), any paths.
PAYLOAD_GENERATED := $(abspath $(HOST))/payload/payload_data.cpp
BANNER_REFERENCE := $(abspath $(HOST))/banner/banner_reference.cpp

.PHONY: payload cross exe win-configure

payload: host-configure
	cmake --build $(HOST) -j$(JOBS) --target vq3k_payload vq3k_banner_reference

# CMake keeps the compilers it found first, so a build tree made with another toolchain
# file (its stamp differs) is configured afresh.
win-configure: payload
	@toolchain=$$(sha256sum <cmake/mingw-w64.cmake); \
	if [ "$$(cat $(WIN)/.toolchain 2>/dev/null)" != "$$toolchain" ]; then \
	  rm -rf $(WIN)/CMakeCache.txt $(WIN)/CMakeFiles; mkdir -p $(WIN); \
	  echo "$$toolchain" >$(WIN)/.toolchain; fi
	cmake --preset windows -B $(WIN) \
	  -DVQ3K_BANNER_REFERENCE=$(BANNER_REFERENCE) \
	  -DVQ3K_PAYLOAD_SOURCE=$(PAYLOAD_GENERATED) >/dev/null

cross: win-configure
	cmake --build $(WIN) -j$(JOBS)

exe: win-configure
	cmake --build $(WIN) -j$(JOBS) --target vq3k-setup vq3k-e2e
