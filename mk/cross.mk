# The cross build: build/win with mingw-w64 (cmake/mingw-w64.cmake). It carries the
# payload that the host build generated (the packer's output) when there is one, else
# the placeholder blocks, and wine_tests.exe the host build's libjpeg decode of the
# banner. Built for size (MinSizeRel: -Os), as the installer's whole stub ships in every
# download. Target: cross.
PAYLOAD_GENERATED := $(abspath $(HOST))/payload/payload_data.cpp
PAYLOAD_PLACEHOLDER := $(CURDIR)/src/payload/payload_placeholder.cpp
BANNER_REFERENCE := $(abspath $(HOST))/banner/banner_reference.cpp

.PHONY: cross

# The payload source is chosen when the recipe runs, after the host build made it. CMake
# keeps the compilers it found first, so a build tree made with another toolchain file
# (its stamp differs) is configured afresh.
cross: host
	@toolchain=$$(sha256sum <cmake/mingw-w64.cmake); \
	if [ "$$(cat $(WIN)/.toolchain 2>/dev/null)" != "$$toolchain" ]; then \
	  rm -rf $(WIN)/CMakeCache.txt $(WIN)/CMakeFiles; mkdir -p $(WIN); \
	  echo "$$toolchain" >$(WIN)/.toolchain; fi
	@payload=$(PAYLOAD_GENERATED); [ -f "$$payload" ] || payload=$(PAYLOAD_PLACEHOLDER); \
	cmake -S . -B $(WIN) -DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/cmake/mingw-w64.cmake \
	  -DCMAKE_BUILD_TYPE=MinSizeRel \
	  -DVQ3K_BANNER_REFERENCE=$(BANNER_REFERENCE) \
	  -DVQ3K_PAYLOAD_SOURCE="$$payload" >/dev/null
	cmake --build $(WIN) -j$(JOBS)
