# The cross build: build/win with mingw-w64 (cmake/mingw-w64.cmake), linked against the
# static libjpeg-turbo that scripts/build-libjpeg-mingw.sh builds once under the build
# folder. It carries the payload that the host build generates (the packer's output,
# target payload); without it the configuration fails. Built for size (MinSizeRel: -Os),
# as the installer's whole stub ships in every download.
# Targets: payload (the host build's vq3kpack and payload alone), libjpeg-mingw,
# cross (every Windows program), exe (vq3k-setup.exe and the e2e driver alone).
LIBJPEG_MINGW := $(abspath $(BUILD))/libjpeg-mingw
PAYLOAD_GENERATED := $(abspath $(HOST))/payload/payload_data.cpp

.PHONY: payload libjpeg-mingw cross exe win-configure

payload: deps
	cmake -S . -B $(HOST) -DCMAKE_BUILD_TYPE=Release >/dev/null
	cmake --build $(HOST) -j$(JOBS) --target vq3k_payload

libjpeg-mingw: deps
	@bash scripts/build-libjpeg-mingw.sh $(LIBJPEG_MINGW)

# CMake keeps the compilers it found first, so a build tree made with another toolchain
# file (its stamp differs) is configured afresh.
win-configure: payload libjpeg-mingw
	@toolchain=$$(sha256sum <cmake/mingw-w64.cmake); \
	if [ "$$(cat $(WIN)/.toolchain 2>/dev/null)" != "$$toolchain" ]; then \
	  rm -rf $(WIN)/CMakeCache.txt $(WIN)/CMakeFiles; mkdir -p $(WIN); \
	  echo "$$toolchain" >$(WIN)/.toolchain; fi
	cmake -S . -B $(WIN) -DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/cmake/mingw-w64.cmake \
	  -DCMAKE_BUILD_TYPE=MinSizeRel \
	  -DJPEG_INCLUDE_DIR=$(LIBJPEG_MINGW)/include -DJPEG_LIBRARY=$(LIBJPEG_MINGW)/lib/libjpeg.a \
	  -DVQ3K_PAYLOAD_SOURCE=$(PAYLOAD_GENERATED) >/dev/null

cross: win-configure
	cmake --build $(WIN) -j$(JOBS)

exe: win-configure
	cmake --build $(WIN) -j$(JOBS) --target vq3k-setup vq3k-e2e
