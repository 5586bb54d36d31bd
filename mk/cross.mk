# The cross build: build/win with mingw-w64 (cmake/mingw-w64.cmake), linked against the
# static libjpeg-turbo that scripts/build-libjpeg-mingw.sh builds once under the build
# folder. It carries the payload that the host build generated (the packer's output)
# when there is one, else the placeholder blocks. Built for size (MinSizeRel: -Os), as
# the installer's whole stub ships in every download. Targets: libjpeg-mingw, cross.
LIBJPEG_MINGW := $(abspath $(BUILD))/libjpeg-mingw
PAYLOAD_GENERATED := $(abspath $(HOST))/payload/payload_data.cpp
PAYLOAD_PLACEHOLDER := $(CURDIR)/src/payload/payload_placeholder.cpp

.PHONY: libjpeg-mingw cross

libjpeg-mingw: deps
	@bash scripts/build-libjpeg-mingw.sh $(LIBJPEG_MINGW)

# The payload source is chosen when the recipe runs, after the host build made it. CMake
# keeps the compilers it found first, so a build tree made with another toolchain file
# (its stamp differs) is configured afresh.
cross: host libjpeg-mingw
	@toolchain=$$(sha256sum <cmake/mingw-w64.cmake); \
	if [ "$$(cat $(WIN)/.toolchain 2>/dev/null)" != "$$toolchain" ]; then \
	  rm -rf $(WIN)/CMakeCache.txt $(WIN)/CMakeFiles; mkdir -p $(WIN); \
	  echo "$$toolchain" >$(WIN)/.toolchain; fi
	@payload=$(PAYLOAD_GENERATED); [ -f "$$payload" ] || payload=$(PAYLOAD_PLACEHOLDER); \
	cmake -S . -B $(WIN) -DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/cmake/mingw-w64.cmake \
	  -DCMAKE_BUILD_TYPE=MinSizeRel \
	  -DJPEG_INCLUDE_DIR=$(LIBJPEG_MINGW)/include -DJPEG_LIBRARY=$(LIBJPEG_MINGW)/lib/libjpeg.a \
	  -DVQ3K_PAYLOAD_SOURCE="$$payload" >/dev/null
	cmake --build $(WIN) -j$(JOBS)
